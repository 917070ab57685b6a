/*
 * Builds the settings dashboard's menu as rows for QML from one fixed table of entries in four
 * languages. rows walks the table in order, resolves each entry's title and subtitle in the
 * requested language, drops what the query does not match and puts a header before each group when
 * there is no query. text serves the labels around the list from a second table. Nothing is cached
 * between calls except the tables, so a change of language or query takes effect by calling again.
 */
#include "features/home/frame/settings_dashboard_menu.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/localized_labels.h"
#include "core/services/platform_release_info.h"

#include <QVariantMap>

namespace tessaly::features::home {
namespace {

using namespace Qt::StringLiterals;
using core::FourLanguageText;

// The account switch entry is also found by these words.
const QString kAccountSwitchWords = u"chuyển đổi thêm tài khoản đăng nhập"_s;

// The texts run in the order Vietnamese, English, Khmer, Chinese, here and in the tables below.
// They end in a space because the version follows directly.
constexpr FourLanguageText kVersionPrefix{"Phiên bản ", "Version ", "កំណែ ", "版本 "};

// The first string is the role that callers pass to text, so renaming one breaks the views that
// ask for it.
constexpr core::LocalizedLabel kTexts[] = {
    {"title", {"Cài đặt hệ thống", "System Settings", "ការកំណត់ប្រព័ន្ធ", "系统设置"}},
    {"subtitle",
     {"Tùy biến tài khoản & ứng dụng", "Customise your account & the app", "កែសម្រួលគណនី និងកម្មវិធី",
      "自定义账户与应用"}},
    {"search", {"Tìm kiếm cài đặt...", "Search settings...", "ស្វែងរកការកំណត់...", "搜索设置..."}},
    {"logout", {"Đăng xuất tài khoản", "Sign out of the account", "ចាកចេញពីគណនី", "退出账户"}},
};

// Headers and entries carry the same five keys, so a view can read any of them from either kind; a
// header leaves subtitle, tab and icon empty.
QVariantMap row(const QString& kind, const QString& title, const QString& subtitle = {}, const QString& tab = {},
                const QString& icon = {})
{
    return {{u"kind"_s, kind}, {u"title"_s, title}, {u"subtitle"_s, subtitle}, {u"tab"_s, tab}, {u"icon"_s, icon}};
}

QString subtitleIn(const SettingsMenuEntry& entry, const core::L10n& l10n)
{
    // An entry declared with {} as its subtitle has a null vi and shows the running version
    // instead. With version 2.0 and build 7 the English text would be "Version 2.0 (Build #7)".
    // Since rows searches the finished subtitle, the version number can be searched for too.
    if (entry.subtitle.vi)
        return entry.subtitle.in(l10n);
    return kVersionPrefix.in(l10n) + QLatin1String(core::kRunningVersion) + u" (Build #"_s
           + QString::number(core::kRunningBuildCode) + u')';
}

} // namespace

const QList<SettingsMenuEntry>& settingsMenuEntries()
{
    // The entries of a group share one of these constants, and rows recognises the group by its vi
    // pointer, not by its wording. Writing the same title out again inside an entry could give a
    // different pointer and so a second header.
    static constexpr FourLanguageText account{"TÀI KHOẢN & HỒ SƠ CÁ NHÂN", "ACCOUNT & PERSONAL PROFILE",
                                              "គណនី និងប្រវត្តិរូបផ្ទាល់ខ្លួន", "账户与个人资料"};
    static constexpr FourLanguageText look{"GIAO DIỆN & TRẢI NGHIỆM", "APPEARANCE & EXPERIENCE",
                                           "រូបរាង និងបទពិសោធន៍", "外观与体验"};
    static constexpr FourLanguageText messages{"TIN NHẮN & THÔNG BÁO", "MESSAGES & NOTIFICATIONS",
                                               "សារ និងការជូនដំណឹង", "消息与通知"};
    static constexpr FourLanguageText security{"BẢO MẬT & TÀI KHOẢN", "SECURITY & ACCOUNT", "សុវត្ថិភាព និងគណនី",
                                               "安全与账户"};
    static constexpr FourLanguageText data{"DỮ LIỆU & LƯU TRỮ", "DATA & STORAGE", "ទិន្នន័យ និងការផ្ទុក",
                                           "数据与存储"};
    static constexpr FourLanguageText system{"THÔNG TIN & HỆ THỐNG", "INFORMATION & SYSTEM", "ព័ត៌មាន និងប្រព័ន្ធ",
                                             "信息与系统"};
    // The fields are group, tab, title, subtitle and icon. Entries of one group must stay next to
    // each other, or its header appears twice. Titles and subtitles are also what the search looks
    // through, so rewording them changes what a query finds. The tab "profile" is the one
    // DesktopFrameController starts with, so the two must be renamed together.
    static const QList<SettingsMenuEntry> entries{
        {account, "profile",
         {"Thông tin cá nhân & Tên hiển thị", "Personal information & Display name", "ព័ត៌មានផ្ទាល់ខ្លួន និងឈ្មោះបង្ហាញ",
          "个人信息与显示名称"},
         {"Đổi tên Matrix, SĐT, email, địa chỉ, chức vụ", "Change Matrix name, phone, email, address, position",
          "ប្តូរឈ្មោះ Matrix លេខទូរស័ព្ទ អ៊ីមែល អាសយដ្ឋាន តួនាទី", "更改 Matrix 名称、电话、邮箱、地址、职位"},
         "person"},
        {account, "accountSwitch",
         {"Chuyển đổi / Thêm tài khoản", "Switch / Add account", "ប្តូរ / បន្ថែមគណនី", "切换 / 添加账户"},
         {"Đăng nhập nhiều tài khoản cùng lúc", "Sign in to several accounts at once", "ចូលគណនីច្រើនក្នុងពេលតែមួយ",
          "同时登录多个账户"},
         "no_accounts"},
        {look, "general", {"Cài đặt chung", "General settings", "ការកំណត់ទូទៅ", "通用设置"},
         {"Ngôn ngữ, giao diện và thông báo", "Language, appearance and notifications",
          "ភាសា រូបរាង និងការជូនដំណឹង", "语言、外观和通知"},
         "tune"},
        {look, "appearance", {"Giao diện & Font chữ", "Appearance & Fonts", "រូបរាង និងពុម្ពអក្សរ", "外观与字体"},
         {"Sáng / Tối, màu nhấn, cỡ chữ", "Light / Dark, accent colour, text size",
          "ភ្លឺ / ងងឹត ពណ៌សង្កត់ ទំហំអក្សរ", "浅色 / 深色、强调色、字号"},
         "visibility"},
        {look, "themeStore", {"Kho giao diện (Themes)", "Theme store", "ហាងរូបរាង (Themes)", "主题商店"},
         {"Tối giản, Đại dương, Hoàng hôn...", "Minimal, Ocean, Sunset...", "សាមញ្ញ មហាសមុទ្រ ថ្ងៃលិច...",
          "极简、海洋、日落..."},
         "image"},
        {look, "language", {"Ngôn ngữ (Language)", "Language", "ភាសា (Language)", "语言 (Language)"},
         {"Tiếng Việt, English, 中文...", "Tiếng Việt, English, 中文...", "Tiếng Việt, English, 中文...",
          "Tiếng Việt, English, 中文..."},
         "language"},
        {look, "translation", {"Cài đặt dịch thuật", "Translation settings", "ការកំណត់ការបកប្រែ", "翻译设置"},
         {"Dịch tự động tin nhắn đa ngữ", "Automatic translation of messages", "បកប្រែសារច្រើនភាសាដោយស្វ័យប្រវត្តិ",
          "自动翻译多语言消息"},
         "text_snippet"},
        {look, "shortcuts", {"Phím tắt bàn phím", "Keyboard shortcuts", "ផ្លូវកាត់ក្តារចុច", "键盘快捷键"},
         {"13 phím tắt nhanh Web & Desktop", "13 quick shortcuts for Web & Desktop",
          "ផ្លូវកាត់រហ័ស 13 សម្រាប់ Web និង Desktop", "13 个 Web 与桌面快捷键"},
         "key"},
        {look, "preferences", {"Tuỳ chọn", "Preferences", "ចំណូលចិត្ត", "偏好设置"},
         {"Đang nhập, đã đọc, giờ 12h, dòng thời gian", "Typing, read receipts, 12-hour clock, timeline",
          "កំពុងវាយ បានអាន ម៉ោង 12 ខ្សែពេលវេលា", "正在输入、已读、12 小时制、时间线"},
         "check_circle"},
        {look, "widget", {"Thiết lập Widget", "Widget setup", "ការរៀបចំ Widget", "小组件设置"},
         {"Lối tắt trên màn hình chính", "Shortcuts on the home screen", "ផ្លូវកាត់នៅលើអេក្រង់ដើម", "主屏幕快捷方式"},
         "dynamic_feed"},
        {messages, "notifications",
         {"Thông báo & Âm thanh", "Notifications & Sounds", "ការជូនដំណឹង និងសំឡេង", "通知与声音"},
         {"Chuông báo, popup tin nhắn", "Ringtones, message pop-ups", "សំឡេងរោទ៍ ផ្ទាំងលោតសារ", "铃声、消息弹窗"},
         "campaign"},
        {messages, "aiPreferences",
         {"Trợ lý AI & Tự động hóa", "AI assistant & Automation", "ជំនួយការ AI និងស្វ័យប្រវត្តិកម្ម", "AI 助手与自动化"},
         {"Gemini AI, gợi ý trả lời nhanh", "Gemini AI, quick reply suggestions", "Gemini AI ការណែនាំឆ្លើយតបរហ័ស",
          "Gemini AI、快速回复建议"},
         "auto_awesome"},
        {security, "privacy",
         {"Mã hóa E2EE & Khóa bảo mật", "E2EE encryption & Security keys", "ការអ៊ិនគ្រីប E2EE និងសោសុវត្ថិភាព",
          "E2EE 加密与安全密钥"},
         {"Sao lưu khóa, khôi phục tin", "Key backup, message recovery", "បម្រុងទុកសោ ស្តារសារ", "密钥备份、消息恢复"},
         "lock"},
        {security, "sessions",
         {"Thiết bị & Phiên đăng nhập", "Devices & Sign-in sessions", "ឧបករណ៍ និងវគ្គចូល", "设备与登录会话"},
         {"Đổi tên, hủy phiên lạ từ xa", "Rename, end unknown sessions remotely", "ប្តូរឈ្មោះ បញ្ចប់វគ្គចម្លែកពីចម្ងាយ",
          "重命名、远程结束陌生会话"},
         "dns"},
        {security, "loginHistory", {"Lịch sử đăng nhập", "Sign-in history", "ប្រវត្តិចូល", "登录历史"},
         {"Các lần đăng nhập gần đây", "Recent sign-ins", "ការចូលថ្មីៗ", "最近的登录"}, "history"},
        {security, "socialPrivacy",
         {"Quyền riêng tư Mạng xã hội", "Social network privacy", "ភាពឯកជនបណ្តាញសង្គម", "社交网络隐私"},
         {"Ai có thể xem bảng tin của bạn", "Who can see your feed", "អ្នកណាអាចមើលព័ត៌មានរបស់អ្នក", "谁可以查看你的动态"},
         "shield"},
        {security, "changePassword", {"Đổi mật khẩu", "Change password", "ប្តូរពាក្យសម្ងាត់", "修改密码"},
         {"Cập nhật mật khẩu Matrix", "Update the Matrix password", "ធ្វើបច្ចុប្បន្នភាពពាក្យសម្ងាត់ Matrix",
          "更新 Matrix 密码"},
         "lock_reset"},
        {data, "storage",
         {"Bộ nhớ & Dọn dẹp Cache", "Storage & Cache cleanup", "ការផ្ទុក និងសម្អាត Cache", "存储与缓存清理"},
         {"Giải phóng dung lượng tạm", "Free temporary space", "បញ្ចេញទំហំបណ្តោះអាសន្ន", "释放临时空间"},
         "delete_forever"},
        {data, "backup", {"Sao lưu & Khôi phục", "Backup & Restore", "បម្រុងទុក និងស្តារ", "备份与恢复"},
         {"Lưu trữ đám mây E2EE", "E2EE cloud storage", "ការផ្ទុកលើពពក E2EE", "E2EE 云存储"}, "verified_user"},
        {system, "about", {"Thông tin ứng dụng", "About the app", "អំពីកម្មវិធី", "关于应用"}, {}, "info_outline"},
        {system, "help", {"Trợ giúp & Góp ý", "Help & Feedback", "ជំនួយ និងមតិកែលម្អ", "帮助与反馈"},
         {"Báo lỗi, hướng dẫn sử dụng", "Report a problem, user guide", "រាយការណ៍បញ្ហា មគ្គុទ្ទេសក៍ប្រើប្រាស់",
          "报告问题、使用指南"},
         "help_outline"},
        {system, "logs",
         {"Nhật ký & Developer Logs", "Logs & Developer logs", "កំណត់ហេតុ និង Developer Logs", "日志与开发者日志"},
         {"Xem log hệ thống và mã lỗi", "System logs and error codes", "មើលកំណត់ហេតុប្រព័ន្ធ និងលេខកូដកំហុស",
          "查看系统日志和错误代码"},
         "summarize"},
    };
    return entries;
}

// The query must already be lower-cased and trimmed, because only the entry's texts are lowered
// here: "gemini" finds the aiPreferences entry through its English subtitle, while "Gemini" finds
// nothing.
QVariantList SettingsDashboardMenu::rows(const QString& query, const QString& languageCode)
{
    const auto l10n = core::lookupL10n(core::resolveL10nLanguage(languageCode));
    QVariantList rows;
    // Null differs from every group's pointer, so the first entry gets a header.
    const char* group = nullptr;
    for (const SettingsMenuEntry& entry : settingsMenuEntries()) {
        const QString tab = QString::fromLatin1(entry.tab);
        const QString title = entry.title.in(*l10n);
        const QString subtitle = subtitleIn(entry, *l10n);
        // An empty query keeps all entries. The extra words are searched whatever language is
        // shown, so "đăng nhập" finds the account switch in an English menu too. The query has to
        // be one unbroken piece of them: "thêm tài khoản" matches, the same words in another order
        // do not.
        const bool matches = query.isEmpty() || title.toLower().contains(query) || subtitle.toLower().contains(query)
                             || (tab == kAccountSwitchEntry && kAccountSwitchWords.contains(query));
        if (!matches)
            continue;
        // Search results form a flat list without headers: "key" in English gives two rows,
        // shortcuts and privacy, although they belong to different groups. Without a query the 22
        // entries come with 6 headers, 28 rows in all, the first three being a header, profile and
        // accountSwitch.
        if (query.isEmpty() && entry.group.vi != group)
            rows << row(u"header"_s, entry.group.in(*l10n));
        // Must follow the header check, which compares with the previous entry's group.
        group = entry.group.vi;
        rows << row(u"entry"_s, title, subtitle, tab, QString::fromLatin1(entry.icon));
    }
    return rows;
}

QString SettingsDashboardMenu::text(const QString& role, const QString& languageCode)
{
    // The pointer from constData is valid just until this statement ends, as the Latin-1 copy is a
    // temporary; it must not be kept in a variable. Roles have to be plain Latin-1 names, since
    // other characters are lost in the conversion.
    return core::LocalizedLabels::textIn(kTexts, role.toLatin1().constData(), languageCode);
}

} // namespace tessaly::features::home
