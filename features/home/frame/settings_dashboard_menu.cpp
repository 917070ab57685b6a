#include "features/home/frame/settings_dashboard_menu.h"

#include <QVariantMap>

namespace tessaly::features::home {
namespace {

using namespace Qt::StringLiterals;

// The account switch entry is found by these words, not by its title.
const QString kAccountSwitchWords = u"chuyển đổi thêm tài khoản đăng nhập"_s;

QVariantMap row(const QString& kind, const QString& title, const QString& subtitle = {}, const QString& tab = {},
                const QString& icon = {})
{
    return {{u"kind"_s, kind}, {u"title"_s, title}, {u"subtitle"_s, subtitle}, {u"tab"_s, tab}, {u"icon"_s, icon}};
}

} // namespace

const QList<SettingsMenuEntry>& settingsMenuEntries()
{
    static const QString account = u"TÀI KHOẢN & HỒ SƠ CÁ NHÂN"_s;
    static const QString look = u"GIAO DIỆN & TRẢI NGHIỆM"_s;
    static const QString messages = u"TIN NHẮN & THÔNG BÁO"_s;
    static const QString security = u"BẢO MẬT & TÀI KHOẢN"_s;
    static const QString data = u"DỮ LIỆU & LƯU TRỮ"_s;
    static const QString system = u"THÔNG TIN & HỆ THỐNG"_s;
    static const QList<SettingsMenuEntry> entries{
        {account, u"profile"_s, u"Thông tin cá nhân & Tên hiển thị"_s, u"Đổi tên Matrix, SĐT, email, địa chỉ, chức vụ"_s,
         u"person"_s},
        {account, kAccountSwitchEntry, u"Chuyển đổi / Thêm tài khoản"_s, u"Đăng nhập nhiều tài khoản cùng lúc"_s,
         u"no_accounts"_s},
        {look, u"general"_s, u"Cài đặt chung"_s, u"Ngôn ngữ, giao diện và thông báo"_s, u"tune"_s},
        {look, u"appearance"_s, u"Giao diện & Font chữ"_s, u"Sáng / Tối, màu nhấn, cỡ chữ"_s, u"visibility"_s},
        {look, u"themeStore"_s, u"Kho giao diện (Themes)"_s, u"Tối giản, Đại dương, Hoàng hôn..."_s, u"image"_s},
        {look, u"language"_s, u"Ngôn ngữ (Language)"_s, u"Tiếng Việt, English, 中文..."_s, u"language"_s},
        {look, u"translation"_s, u"Cài đặt dịch thuật"_s, u"Dịch tự động tin nhắn đa ngữ"_s, u"text_snippet"_s},
        {look, u"shortcuts"_s, u"Phím tắt bàn phím"_s, u"13 phím tắt nhanh Web & Desktop"_s, u"key"_s},
        {look, u"preferences"_s, u"Tuỳ chọn"_s, u"Đang nhập, đã đọc, giờ 12h, dòng thời gian"_s, u"check_circle"_s},
        {look, u"widget"_s, u"Thiết lập Widget"_s, u"Lối tắt trên màn hình chính"_s, u"dynamic_feed"_s},
        {messages, u"notifications"_s, u"Thông báo & Âm thanh"_s, u"Chuông báo, popup tin nhắn"_s, u"campaign"_s},
        {messages, u"aiPreferences"_s, u"Trợ lý AI & Tự động hóa"_s, u"Gemini AI, gợi ý trả lời nhanh"_s,
         u"auto_awesome"_s},
        {security, u"privacy"_s, u"Mã hóa E2EE & Khóa bảo mật"_s, u"Sao lưu khóa, khôi phục tin"_s, u"lock"_s},
        {security, u"sessions"_s, u"Thiết bị & Phiên đăng nhập"_s, u"Đổi tên, hủy phiên lạ từ xa"_s, u"dns"_s},
        {security, u"loginHistory"_s, u"Lịch sử đăng nhập"_s, u"Các lần đăng nhập gần đây"_s, u"history"_s},
        {security, u"socialPrivacy"_s, u"Quyền riêng tư Mạng xã hội"_s, u"Ai có thể xem bảng tin của bạn"_s,
         u"shield"_s},
        {security, u"changePassword"_s, u"Đổi mật khẩu"_s, u"Cập nhật mật khẩu Matrix"_s, u"lock_reset"_s},
        {data, u"storage"_s, u"Bộ nhớ & Dọn dẹp Cache"_s, u"Giải phóng dung lượng tạm"_s, u"delete_forever"_s},
        {data, u"backup"_s, u"Sao lưu & Khôi phục"_s, u"Lưu trữ đám mây E2EE"_s, u"verified_user"_s},
        {system, u"about"_s, u"Thông tin ứng dụng"_s, u"Phiên bản 1.0.0 (Enterprise)"_s, u"info_outline"_s},
        {system, u"help"_s, u"Trợ giúp & Góp ý"_s, u"Báo lỗi, hướng dẫn sử dụng"_s, u"help_outline"_s},
        {system, u"logs"_s, u"Nhật ký & Developer Logs"_s, u"Xem log hệ thống và mã lỗi"_s, u"summarize"_s},
    };
    return entries;
}

bool settingsEntryMatches(const SettingsMenuEntry& entry, const QString& query)
{
    if (query.isEmpty())
        return true;
    if (entry.tab == kAccountSwitchEntry)
        return kAccountSwitchWords.contains(query);
    return entry.title.toLower().contains(query) || entry.subtitle.toLower().contains(query);
}

QVariantList SettingsDashboardMenu::rows(const QString& query)
{
    QVariantList rows;
    QString group;
    for (const SettingsMenuEntry& entry : settingsMenuEntries()) {
        if (!settingsEntryMatches(entry, query))
            continue;
        if (query.isEmpty() && entry.group != group)
            rows << row(u"header"_s, entry.group);
        group = entry.group;
        rows << row(u"entry"_s, entry.title, entry.subtitle, entry.tab, entry.icon);
    }
    return rows;
}

} // namespace tessaly::features::home
