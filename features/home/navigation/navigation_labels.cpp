#include "features/home/navigation/navigation_labels.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/four_language_text.h"

namespace tessaly::features::home {
namespace {

using core::FourLanguageText;

struct Label {
    const char* role;
    FourLanguageText text;
};

// vi, en, km, zh
const Label kRailLabels[] = {
    {"tapHint", {" (Nhấn để chuyển tài khoản hoặc xem hồ sơ)", " (Click to switch account or view profile)",
                 " (ចុចដើម្បីប្តូរគណនី ឬមើលប្រវត្តិរូប)", " (点击切换账号或查看主页)"}},
    {"allChats", {"Tất cả tin nhắn", "All Messages", "សារទាំងអស់", "所有消息"}},
    {"directMessages", {"Tin nhắn cá nhân", "Direct Messages", "សារផ្ទាល់ខ្លួន", "私聊消息"}},
    {"groups", {"Nhóm trò chuyện", "Group Chats", "ក្រុមជជែក", "群聊"}},
    {"feed", {"Nhật ký & Bảng tin", "Moments & Feed", "កំណត់ហេតុ និងផ្ទាំងព័ត៌មាន", "动态与动态圈"}},
    {"spacePrefix", {"Không gian: ", "Space: ", "លំហ: ", "空间: "}},
    {"createSpace", {"Tạo không gian", "Create a Space", "បង្កើតលំហ", "创建空间"}},
    {"aiAssistant", {"Trợ lý AI Orvex", "Orvex AI Assistant", "ជំនួយការ AI Orvex", "Orvex AI 助手"}},
    {"office", {"Văn phòng số Deskora", "Deskora Digital Workplace", "ការិយាល័យឌីជីថល Deskora", "Deskora 数字化办公"}},
    {"contacts", {"Danh bạ & Bạn bè", "Contacts & Friends", "ទំនាក់ទំនង និងមិត្តភក្តិ", "通讯录与好友"}},
    {"discover", {"Khám phá phòng & Không gian", "Discover Rooms & Spaces", "ស្វែងរកបន្ទប់ និងលំហ", "发现群组与空间"}},
    {"profile", {"Trang cá nhân & Tường nhà", "Profile & Personal Wall", "ទំព័រផ្ទាល់ខ្លួន និងជញ្ជាំងផ្ទាល់ខ្លួន",
                 "个人主页与主墙"}},
    {"settings", {"Cài đặt hệ thống", "System Settings", "ការកំណត់ប្រព័ន្ធ", "系统设置"}},
    {"badgeSuffix", {" mới", " new", " ថ្មី", " 条新消息"}},
    {"explanation",
     {"Không gian (Spaces) là cách hiệu quả để tổ chức và phân loại các phòng trò chuyện của bạn.",
      "Spaces are an effective way to organize and categorize your chat rooms.",
      "លំហ (Spaces) គឺជាវិធីដ៏មានប្រសិទ្ធភាពក្នុងការរៀបចំ និងចាត់ថ្នាក់បន្ទប់ជជែករបស់អ្នក។",
      "空间 (Spaces) 是组织和分类聊天群组的高效方式。"}},
    {"public", {"Công khai", "Public", "ជាសាធារណៈ", "公开"}},
    {"publicLine",
     {"Bất kỳ ai cũng có thể tìm thấy và tham gia. Tốt nhất cho cộng đồng.",
      "Anyone can find and join. Best for open communities.",
      "នរណាក៏អាចស្វែងរក និងចូលរួមបាន។ ល្អបំផុតសម្រាប់សហគមន៍បើកចំហ។", "任何人都可以找到并加入。适合开放社区。"}},
    {"private", {"Riêng tư", "Private", "ឯកជន", "私密"}},
    {"privateLine",
     {"Chỉ tham gia khi được mời. Phù hợp cho nhóm làm việc hoặc cá nhân.",
      "Join by invite only. Best for work teams or personal groups.",
      "ចូលរួមបានតែតាមការអញ្ជើញប៉ុណ្ណោះ។ ស័ក្តិសមសម្រាប់ក្រុមការងារ ឬបុគ្គល។", "仅限受邀加入。适合工作团队或个人分组。"}},
    {"searchSpaces", {"Tìm kiếm không gian công khai", "Search Public Spaces", "ស្វែងរកលំហសាធារណៈ", "搜索公开空间"}},
    {"formTitlePublic", {"Tạo không gian công khai", "Create Public Space", "បង្កើតលំហសាធារណៈ", "创建公开空间"}},
    {"formTitlePrivate", {"Tạo không gian riêng tư", "Create Private Space", "បង្កើតលំហឯកជន", "创建私密空间"}},
    {"nameLabel", {"Tên không gian *", "Space Name *", "ឈ្មោះលំហ *", "空间名称 *"}},
    {"nameHint", {"Ví dụ: Đội ngũ Kỹ thuật, Dự án Veska...", "e.g. Engineering Team, Project Alpha...",
                  "ឧទាហរណ៍៖ ក្រុមបច្ចេកទេស, គម្រោង Veska...", "例如：技术团队、Veska 项目..."}},
    {"topicLabel", {"Chủ đề / Mô tả ngắn", "Topic / Short Description", "ប្រធានបទ / ការពិពណ៌នាសង្ខេប", "主题 / 简要描述"}},
    {"topicHint", {"Mô tả mục đích của không gian này", "Describe the purpose of this space",
                   "ពិពណ៌នាអំពីគោលបំណងនៃលំហនេះ", "描述此空间的协作目的"}},
    {"cancel", {"Hủy", "Cancel", "បោះបង់", "取消"}},
    {"create", {"Tạo ngay", "Create Now", "បង្កើតឥឡូវនេះ", "立即创建"}},
};

const Label kBottomNavLabels[] = {
    {"tab0", {"Tin nhắn", "Messages", "សារ", "消息"}},
    {"tab1", {"Danh bạ", "Contacts", "ទំនាក់ទំនង", "联系人"}},
    {"tab2", {"Nhật ký", "Feed", "ផ្ទាំងព័ត៌មាន", "动态"}},
    {"tab3", {"Khám phá", "Discover", "ស្វែងរក", "发现"}},
    {"tab4", {"Cá nhân", "Profile", "ផ្ទាល់ខ្លួន", "个人中心"}},
};

template <std::size_t N>
QVariantMap labelsIn(const Label (&table)[N], const QString& languageCode)
{
    const auto l10n = core::lookupL10n(core::resolveL10nLanguage(languageCode));
    QVariantMap out;
    for (const Label& label : table)
        out.insert(QString::fromLatin1(label.role), label.text.in(*l10n));
    return out;
}

} // namespace

QVariantMap navigationRailLabels(const QString& languageCode)
{
    return labelsIn(kRailLabels, languageCode);
}

QVariantMap bottomNavigationLabels(const QString& languageCode)
{
    return labelsIn(kBottomNavLabels, languageCode);
}

} // namespace tessaly::features::home
