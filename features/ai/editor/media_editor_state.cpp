#include "features/ai/editor/media_editor_state.h"

#include "core/ai/ai_candidate_chain.h"

namespace tessaly::features::ai {

const QList<AspectOption>& aspectOptions()
{
    static const QList<AspectOption> options = {
        {QStringLiteral("Tự do"), std::nullopt}, {QStringLiteral("Gốc"), 0.0},
        {QStringLiteral("1:1"), 1.0},            {QStringLiteral("4:3"), 4.0 / 3},
        {QStringLiteral("3:4"), 0.75},           {QStringLiteral("16:9"), 16.0 / 9},
        {QStringLiteral("9:16"), 0.5625},
    };
    return options;
}

QString filterPresetLabel(ImageFilterPreset preset)
{
    static const QStringList labels = {QStringLiteral("Gốc"), QStringLiteral("Đen trắng"), QStringLiteral("Cổ điển"),
                                       QStringLiteral("Ấm"),  QStringLiteral("Lạnh"),      QStringLiteral("Rực rỡ"),
                                       QStringLiteral("Nhạt")};
    return labels.value(int(preset));
}

void MediaEditorEdits::load(double width, double height)
{
    width_ = width;
    height_ = height;
    resetAll();
}

QSizeF MediaEditorEdits::orientedSize() const
{
    return ai::orientedSize(width_, height_, adjustments_.quarterTurns());
}

std::optional<double> MediaEditorEdits::lockedAspect() const
{
    const std::optional<double> ratio = aspectOptions().value(aspect_).ratio;
    if (ratio && *ratio == 0)
        return orientedSize().width() / orientedSize().height();
    return ratio;
}

void MediaEditorEdits::chooseAspect(int index)
{
    if (index < 0 || index >= aspectOptions().size())
        return;
    aspect_ = index;
    if (const std::optional<double> ratio = lockedAspect()) {
        const QSizeF oriented = orientedSize();
        adjustments_.crop = NormalizedCrop::centered(*ratio, oriented.width(), oriented.height());
    }
}

void MediaEditorEdits::rotate()
{
    adjustments_ = adjustments_.rotatedClockwise();
    // The turned crop no longer has the chosen shape's ratio.
    aspect_ = kFreeAspect;
}

void MediaEditorEdits::flip()
{
    adjustments_ = adjustments_.flipped();
}

void MediaEditorEdits::clearCrop()
{
    adjustments_.crop = NormalizedCrop{};
    aspect_ = kFreeAspect;
}

void MediaEditorEdits::resetAll()
{
    adjustments_ = ImageAdjustments{};
    aspect_ = kFreeAspect;
}

QStringList PhotoConsent::missing(const QStringList& providers) const
{
    QStringList out;
    for (const QString& provider : providers)
        if (!agreed_.contains(provider) && !out.contains(provider))
            out.append(provider);
    return out;
}

void PhotoConsent::agree(const QStringList& providers)
{
    for (const QString& provider : providers)
        agreed_.insert(provider);
}

QStringList captionProviders(const core::AIConfig& config)
{
    // The chain a request with a photo would walk, so a vision model that
    // reads the photo for a text-only one is named too.
    const core::DirectAIMessage photo{.role = QStringLiteral("user"), .images = QStringList{QString()}};
    QStringList providers;
    for (const core::AIConfig& candidate : core::prepareCandidateConfigs(config, {photo})) {
        const QString name = core::displayName(candidate.provider);
        if (!providers.contains(name))
            providers.append(name);
    }
    return providers;
}

QString consentText(const QStringList& providers)
{
    return QStringLiteral("Ảnh (đã thu nhỏ) sẽ được gửi tới ") + providers.join(QStringLiteral(", ")) +
           QStringLiteral(" để xử lý. Nhà cung cấp này nằm ngoài máy chủ của công ty và có chính sách lưu trữ riêng. "
                          "Đừng gửi ảnh chứa thông tin mật, giấy tờ tuỳ thân hoặc khuôn mặt người khác khi họ chưa "
                          "đồng ý.");
}

QString sendConfirmationText(const QString& roomName, const QString& caption)
{
    const QString start = QStringLiteral("Gửi ảnh đã sửa vào \"") + roomName + u'"';
    if (caption.isEmpty())
        return start + u'.';
    return start + QStringLiteral(" kèm chú thích:\n\n") + caption;
}

QString sentFileName(qint64 msSinceEpoch)
{
    return QStringLiteral("anh_%1.jpg").arg(msSinceEpoch);
}

QString sharedFileName(qint64 msSinceEpoch)
{
    return QStringLiteral("anh_da_sua_%1.jpg").arg(msSinceEpoch);
}

} // namespace tessaly::features::ai
