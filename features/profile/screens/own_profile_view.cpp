/*
 * Turns ids and contact fields into the names, chips, texts and route of the own profile hub,
 * without keeping any state. During a load the controller merges two contact maps with
 * overlayNonBlank; when QML reads the chips, it resolves the merged map into a record and passes
 * that to ownProfileChips. The remaining functions depend only on the user id or the language
 * code.
 */
#include "features/profile/screens/own_profile_view.h"

#include "core/l10n/localized_labels.h"

#include <QUrl>

namespace tessaly::features::profile {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kOwnProfileLabels[] = {
    {"title", {"Cá nhân", "Profile", "ផ្ទាល់ខ្លួន", "个人中心"}},
    {"qrButton", {"Mã QR", "QR Code", "កូដ QR", "二维码"}},
    {"aiTitle", {"Trợ lý AI của tôi", "My AI Assistant", "ជំនួយការ AI របស់ខ្ញុំ", "我的 AI 助手"}},
    {"aiSubtitle", {"Trợ lý AI đang sẵn sàng", "AI Assistant is ready", "ជំនួយការ AI រួចរាល់ហើយ", "AI 助手已就绪"}},
    {"aiBadge", {"Mới", "New", "ថ្មី", "新"}},
    {"logoutTitle", {"Đăng xuất", "Logout", "ចាកចេញ", "退出登录"}},
    {"dialogTitle", {"Đăng xuất", "Logout", "ចាកចេញ", "退出登录"}},
    {"dialogCancel", {"Hủy", "Cancel", "បោះបង់", "取消"}},
    {"dialogConfirm", {"Đăng xuất", "Logout", "ចាកចេញ", "退出登录"}},
};

} // namespace

QString ownProfileFallbackName(const QString& userId)
{
    if (userId.isEmpty())
        return QStringLiteral("Người dùng");
    // Nothing is cut without the "@", so "an:example.org" comes back whole.
    if (!userId.startsWith(u'@'))
        return userId;
    return userId.mid(1).section(u':', 0, 0);
}

// Changes its own copy of base. With "IT" as the base department, an extended value of two spaces
// keeps "IT" and " HR " replaces it with "HR"; keys found only in extended are added.
ContactMap overlayNonBlank(ContactMap base, const ContactMap& extended)
{
    for (auto it = extended.begin(); it != extended.end(); ++it) {
        if (const QString value = it.value().trimmed(); !value.isEmpty())
            base.insert(it.key(), value);
    }
    return base;
}

QList<OwnProfileChip> ownProfileChips(const ContactRecord& record)
{
    const QString code = record.value(QStringLiteral("employeeCode"));
    const QString company = record.value(QStringLiteral("companyName"));
    const QString department = record.value(QStringLiteral("department"));
    const QString jobTitle = record.value(QStringLiteral("jobTitle"));
    // The notes stand in when there is no job title, and the chip keeps the key "jobTitle" either
    // way.
    const QString role = jobTitle.isEmpty() ? record.value(QStringLiteral("notes")) : jobTitle;

    QList<OwnProfileChip> chips;
    if (!code.isEmpty())
        chips.append({QStringLiteral("employeeCode"), QStringLiteral("contact_page_outlined"), code, 0xFF2563EB});
    // The company is often written as the department as well; one chip says it.
    if (!company.isEmpty() && company != department)
        chips.append({QStringLiteral("companyName"), QStringLiteral("business_center"), company, 0xFF0D9488});
    // With company and department both "Sales", this is the one chip that shows the word.
    if (!department.isEmpty())
        chips.append({QStringLiteral("department"), QStringLiteral("groups"), department, 0xFF9333EA});
    if (!role.isEmpty())
        chips.append({QStringLiteral("jobTitle"), QStringLiteral("task_alt"), role, 0xFFF59E0B});
    // Added without a condition, so the list is never empty; its icon name is left empty.
    chips.append({QStringLiteral("online"), QString(), QStringLiteral("Trực tuyến"), 0xFF22C55E});
    return chips;
}

QVariantMap ownProfileTexts(const QString& languageCode)
{
    return core::LocalizedLabels::textsIn(kOwnProfileLabels, languageCode);
}

QString ownProfileLogoutQuestion(const QString& userId)
{
    if (userId.isEmpty())
        return QStringLiteral("Bạn có chắc chắn muốn đăng xuất khỏi phiên làm việc hiện tại?");
    return QStringLiteral("Bạn có chắc chắn muốn đăng xuất khỏi tài khoản ") + userId
           + QStringLiteral("?\n\nKhóa mã hóa và dữ liệu của bạn sẽ được lưu giữ an toàn.");
}

QString ownWallRoute(const QString& userId)
{
    // Percent-encoding turns "@an:example.org" into "%40an%3Aexample.org", and a slash in the id
    // into "%2F", so it cannot split the path. The result is plain ASCII, which makes the Latin-1
    // conversion lossless.
    return QStringLiteral("/user/") + QString::fromLatin1(QUrl::toPercentEncoding(userId));
}

} // namespace tessaly::features::profile
