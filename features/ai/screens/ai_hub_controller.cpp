/*
 * Supplies the AI hub with header texts worked out from the configuration, usage and summary
 * history providers, and with a fixed set of tiles. The texts are not stored: each getter reads
 * its providers when called. A single changed() signal stands for all of them, so an update in one
 * provider makes QML read every header property again.
 */
#include "features/ai/screens/ai_hub_controller.h"

#include "core/providers/ai_providers.h"
#include "core/providers/ai_summary_history_provider.h"
#include "core/ai/ai_usage_report.h"
#include "features/ai/screens/ai_usage_texts.h"
#include "platform/state/view_providers.h"

#include <QColor>
#include <QVariantMap>

namespace tessaly::features::ai {

AIHubController::AIHubController(QObject* parent)
    : AIHubController(*platform::viewProviders(), parent)
{
}

AIHubController::AIHubController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent),
      providers_(providers)
{
    // The auto& parameter lets one lambda serve three providers whose value types differ.
    const auto notify = [this](auto&) { Q_EMIT changed(); };
    subscriptions_.push_back(providers_.listen(core::aiConfigProvider, notify));
    subscriptions_.push_back(providers_.listen(core::aiUsageProvider, notify));
    subscriptions_.push_back(providers_.listen(core::aiSummaryHistoryProvider, notify));
}

QString AIHubController::providerLine() const
{
    return QStringLiteral("Đang dùng: ") + core::displayName(providers_.read(core::aiConfigProvider).value().provider);
}

QString AIHubController::modelLine() const
{
    // Shows effectiveModel() instead of the plain model field. With the automatic fallback on, a
    // model "m" gives "Model m · tự chuyển dự phòng bật"; with it off, just "Model m".
    const core::AIConfig& config = providers_.read(core::aiConfigProvider).value();
    QString line = QStringLiteral("Model ") + config.effectiveModel();
    if (config.enableAutoFallback)
        line += QStringLiteral(" · tự chuyển dự phòng bật");
    return line;
}

QStringList AIHubController::pills() const
{
    const auto& events = providers_.read(core::aiUsageProvider).value();
    // The usage events may be absent, and an empty list then takes their place, so the first pill
    // shows 0 calls instead of being left out.
    const core::AIUsageTotals today =
        core::AIUsageReport::from(events.value_or(QList<core::AIUsageEvent>()), 1).totals;
    const auto& summaries = providers_.read(core::aiSummaryHistoryProvider).value();
    // The error pill appears only when there is something to report: 12 calls, 2 errors and 3
    // summaries give three pills, the same without errors gives two. Code that uses the list can't
    // rely on a fixed position for the summary count.
    QStringList pills{QStringLiteral("Hôm nay: ") + QString::number(today.calls) + QStringLiteral(" lượt gọi")};
    if (today.errors > 0)
        pills << QString::number(today.errors) + QStringLiteral(" lỗi");
    pills << QString::number(summaries ? summaries->size() : 0) + QStringLiteral(" bản tóm tắt");
    return pills;
}

// QML reads this through a CONSTANT property and does not expect it to change, so a tile that
// depended on a provider would not be refreshed by changed().
QVariantList AIHubController::tiles()
{
    struct Tile {
        const char* route;
        const char* icon;
        const char* title;
        const char* subtitle;
        QRgb color;
    };
    // The tiles come out in the order of this table. Colors are written as alpha, red, green,
    // blue, and the leading FF makes them opaque; an entry without it would be fully transparent,
    // because fromRgba() keeps the alpha.
    static const Tile kTiles[] = {
        {"/ai", "auto_awesome", "Trợ lý AI", "Hỏi đáp, phân tích ảnh và tệp, nhiều cuộc trò chuyện", 0xFF6366F1},
        {"/ai/compose", "edit", "Soạn thảo thông minh",
         "Email, thông báo, báo cáo, tin nhắn theo giọng điệu bạn chọn", 0xFF0EA5E9},
        {"/ai/summary-history", "summarize", "Lịch sử tóm tắt", "Xem lại các bản tóm tắt phòng chat đã tạo",
         0xFF10B981},
        {"/ai/editor", "magic_wand", "Sửa ảnh AI", "Cắt, chỉnh màu, bộ lọc; AI chú thích và sửa ảnh theo mô tả",
         0xFFF59E0B},
        {"/ai/tag-suggestions", "face", "Gợi ý gắn thẻ",
         "Nhận diện đồng nghiệp đã đồng ý trong ảnh, xử lý trên máy", 0xFFEC4899},
        {"/ai/liveness-sandbox", "verified_user", "Xác thực Liveness (Chấm công / Ký duyệt)",
         "Thử nghiệm kiểm tra độ sống Passive & Active chuẩn Ngân hàng", 0xFF4F46E5},
        {"/ai/birthdays", "redeem", "Sinh nhật đồng nghiệp",
         "Nhắc sinh nhật, AI viết lời chúc và tạo thiệp gửi tin nhắn riêng", 0xFFF43F5E},
        {"/ai/stats", "bubble_chart", "Thống kê sử dụng", "Lượt gọi, token, lỗi theo ngày, nhà cung cấp, chức năng",
         0xFF8B5CF6},
        {"/ai/config", "settings", "Cấu hình AI", "Nhà cung cấp, API key, dự phòng, giọng điệu và độ dài trả lời",
         0xFF64748B},
    };
    QVariantList tiles;
    // The Vietnamese texts are UTF-8 bytes in plain char literals, so they need fromUtf8(); a
    // Latin-1 conversion would garble the accented letters.
    for (const Tile& tile : kTiles)
        tiles.append(QVariantMap{{QStringLiteral("route"), QString::fromUtf8(tile.route)},
                                 {QStringLiteral("icon"), QString::fromUtf8(tile.icon)},
                                 {QStringLiteral("title"), QString::fromUtf8(tile.title)},
                                 {QStringLiteral("subtitle"), QString::fromUtf8(tile.subtitle)},
                                 {QStringLiteral("color"), QColor::fromRgba(tile.color)}});
    return tiles;
}

int AIHubController::columnsFor(qreal windowWidth) const
{
    // The width is an argument, so a QML binding that passes its window's width is worked out
    // again on each resize.
    return hubColumns(windowWidth);
}

} // namespace tessaly::features::ai
