#include "features/discover/logic/discover_labels.h"

namespace tessaly::features::discover {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kDiscoverLabels[] = {
    {"title", {"Khám phá", "Discover", "ស្វែងរក", "发现"}},
    {"askAi", {"Hỏi AI hoặc tìm kiếm dịch vụ...", "Ask AI or search services...", "សួរ AI ឬស្វែងរកសេវាកម្ម...",
               "询问 AI 或搜索服务..."}},
    {"badgeNew", {"Mới", "New", "ថ្មី", "新"}},
    {"assistantTitle", {"Trợ lý Sefira-AI", "Sefira-AI Assistant", "ជំនួយការ Sefira-AI", "Sefira-AI 助手"}},
    {"assistantText",
     {"Giải pháp nhắn tin, gọi thoại/video và điều phối công việc thời gian thực dành riêng cho Cán bộ Nhân viên & "
      "Đối tác Orvex.",
      "Real-time messaging, crystal-clear voice/video calls, and agile logistics coordination for Orvex teams & "
      "partners.",
      "ការផ្ញើសារ ការហៅជាសំឡេង/វីដេអូ និងការសម្របសម្រួលការងារភ្លាមៗ សម្រាប់បុគ្គលិក និងដៃគូ Orvex។",
      "专为 Orvex 员工与合作伙伴打造的实时消息、语音/视频通话与工作协调方案。"}},
    {"tryNow", {"Thử ngay", "Try now", "សាកល្បងឥឡូវ", "立即试用"}},
    {"utilities", {"Tiện ích", "Utilities", "ឧបករណ៍", "实用工具"}},
    {"all", {"Tất cả", "All", "ទាំងអស់", "全部"}},
    {"suggestions", {"Gợi ý cho bạn", "Suggestions for you", "ការណែនាំសម្រាប់អ្នក", "为你推荐"}},
    {"news", {"Tin tức 24h", "24h News", "ព័ត៌មាន 24 ម៉ោង", "24小时新闻"}},
    {"twoHoursAgo", {"2 giờ trước", "2 hours ago", "2 ម៉ោងមុន", "2小时前"}},
    {"threeHoursAgo", {"3 giờ trước", "3 hours ago", "3 ម៉ោងមុន", "3小时前"}},
};

struct MiniApp {
    const char* title;
    const char* icon;
    const char* colour;
    const char* route;
};

constexpr MiniApp kMiniApps[] = {
    {"Lịch & Task", "assignment", "#6366F1", "/tasks"},
    {"Sinh nhật", "cake", "#F43F5E", "/ai/birthdays"},
    {"Veskan Video", "ondemand_video", "#EF4444", "/media/view"},
    {"Game Center", "sports_esports", "#F97316", "/discover"},
    {"Sticker", "mood", "#A855F7", "/sticker-picker"},
    {"Ví QR", "account_balance_wallet", "#3B82F6", "/qr-code"},
    {"Nạp tiền", "phone_in_talk", "#22C55E", "/discover"},
    {"Tiện ích", "receipt_long", "#14B8A6", "/discover"},
    {"Giao hàng", "local_shipping", "#F59E0B", "/discover"},
    {"Newsfeed", "dynamic_feed", "#4F46E5", "/feed"},
};

QVariantMap entry(const MiniApp& app)
{
    return {{QStringLiteral("title"), QString::fromUtf8(app.title)},
            {QStringLiteral("icon"), QString::fromUtf8(app.icon)},
            {QStringLiteral("colour"), QString::fromUtf8(app.colour)},
            {QStringLiteral("route"), QString::fromUtf8(app.route)}};
}

} // namespace

DiscoverLabels::DiscoverLabels(QObject* parent) : core::LocalizedLabels(kDiscoverLabels, parent) {}

QVariantList DiscoverLabels::miniApps()
{
    QVariantList apps;
    for (const MiniApp& app : kMiniApps)
        apps << entry(app);
    return apps;
}

QVariantMap DiscoverLabels::officeApp()
{
    return entry({"Deskora", "business_center", "#0EA5E9", ""});
}

} // namespace tessaly::features::discover
