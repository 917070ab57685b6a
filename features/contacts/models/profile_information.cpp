/*
 * Turns a person's extended profile (a string map) and social profile (a JSON object) into the
 * rows, contact lists and headings of a QML panel, and words the encryption state of a direct
 * conversation. of() builds the whole value in display order: the single-valued rows choose one
 * source, and a field blank in both leaves no row, while phones, emails and addresses merge both
 * sources. toVariant() then flattens the result and adds the headings with their counts.
 * encryptionStateText() stands apart and reads only the room it is given.
 */
#include "features/contacts/models/profile_information.h"

#include "core/social/matrix_social_service.h"
#include "core/utils/contact_field_values.h"
#include "core/utils/profile_field_text.h"
#include "platform/matrix/room.h"

#include <QVariantList>

namespace tessaly::features::contacts {
namespace {

using core::ContactFieldValues;

// Each Row becomes a map because QML can read map entries by name but not the members of a plain
// struct.
QVariantList rowsToVariant(const std::vector<ProfileInformation::Row>& rows)
{
    QVariantList list;
    for (const ProfileInformation::Row& row : rows)
        list.append(QVariantMap{{QStringLiteral("key"), row.key},
                                {QStringLiteral("title"), row.title},
                                {QStringLiteral("value"), row.value},
                                {QStringLiteral("icon"), row.icon}});
    return list;
}

// An empty value adds nothing, which lets of() call this for a field without checking it first.
// Titles go through fromUtf8 because they hold Vietnamese letters; keys and icon names are plain
// ASCII, for which fromLatin1 is enough.
void addRow(std::vector<ProfileInformation::Row>& rows, const char* key, const char* title, const QString& value,
            const char* icon)
{
    if (!value.isEmpty())
        rows.push_back({QString::fromLatin1(key), QString::fromUtf8(title), value, QString::fromLatin1(icon)});
}

} // namespace

QString ProfileInformation::pickField(const QMap<QString, QString>& metadata, const QJsonObject& social,
                                      const QString& key, std::initializer_list<const char*> socialKeys)
{
    // A value of spaces only counts as missing: "  " trims to "" and the social keys are tried
    // next. A key absent from the map yields an empty string and takes the same path.
    const QString fromMetadata = metadata.value(key).trimmed();
    if (!fromMetadata.isEmpty())
        return fromMetadata;
    return core::firstProfileText(social, socialKeys);
}

ProfileInformation ProfileInformation::of(const QMap<QString, QString>& metadata, bool metadataLoading,
                                          const QJsonObject& social, const QString& shownName)
{
    auto pick = [&](const char* key, std::initializer_list<const char*> socialKeys) {
        return pickField(metadata, social, QString::fromLatin1(key), socialKeys);
    };
    ProfileInformation info;
    // One entry in the map is enough to keep the notice off, even while loading goes on. Social
    // data does not count, so the notice can stand beside rows taken from it.
    info.loadingNotice = metadataLoading && metadata.isEmpty();

    // These three are picked before any row is added because the checks below compare them with
    // other texts first.
    const QString fullName = pick("fullName", {"full_name", "fullName"});
    const QString company = pick("companyName", {"company_name", "companyName"});
    const QString department = pick("department", {"organization", "department"});
    // A full name equal to the name already shown would only repeat it. The comparison is exact,
    // so a difference in case alone still gives a row.
    if (fullName != shownName)
        addRow(info.leadingRows, "fullName", "Họ và tên đầy đủ", fullName, "person_outline");
    addRow(info.leadingRows, "employeeCode", "Mã nhân viên", pick("employeeCode", {"employee_code", "employeeCode"}),
           "account_circle");
    // A company that equals the department, ignoring case, is listed once, as the department:
    // "Sales" and "SALES" leave only the department row with "SALES".
    if (company.compare(department, Qt::CaseInsensitive) != 0)
        addRow(info.leadingRows, "companyName", "Công ty", company, "business_center");
    addRow(info.leadingRows, "department", "Đơn vị / Phòng ban", department, "groups");
    // The order of the social keys is their rank: "notes" stands in for the job title only when
    // the two proper keys are blank.
    addRow(info.leadingRows, "jobTitle", "Chức vụ / Vị trí công tác", pick("jobTitle", {"job_title", "jobTitle", "notes"}),
           "contact_page_outlined");
    addRow(info.leadingRows, "birthday", "Ngày sinh", pick("birthday", {"birthday"}), "redeem");

    const auto socialText = [&](const char* key) { return core::profileText(social.value(QLatin1String(key))); };
    // Unlike pick(), this hands both sources to the merge, so a phone in the extended profile does
    // not hide one from the social profile. The merged text is then parsed into the list whose
    // size the heading shows.
    info.phones = ContactFieldValues::parseMultiValues(
        ContactFieldValues::mergeMultiPhones({metadata.value(QStringLiteral("phone")), socialText("phone")}));
    info.emails = ContactFieldValues::parseMultiValues(
        ContactFieldValues::mergeMultiEmails({metadata.value(QStringLiteral("email")), socialText("email")}));
    info.addresses = ContactFieldValues::parseMultiAddresses(ContactFieldValues::mergeMultiAddresses(
        {metadata.value(QStringLiteral("address")), socialText("address"), socialText("location")}));

    addRow(info.trailingRows, "workStatus", "Trạng thái công việc", pick("workStatus", {"work_status", "workStatus"}),
           "schedule");
    const QString bio = pick("bio", {"bio"});
    if (!core::MatrixSocialService::isPlaceholderBio(bio))
        addRow(info.trailingRows, "bio", "Giới thiệu / Tiểu sử", bio, "info_outline");
    addRow(info.trailingRows, "website", "Website / Liên kết", pick("website", {"website"}), "link");
    return info;
}

QString ProfileInformation::sectionHeading(const QString& heading, qsizetype count)
{
    // For the heading "X", a count of 0 or 1 gives "X" and a count of 3 gives "X (3)".
    return count >= 2 ? heading + QStringLiteral(" (") + QString::number(count) + u')' : heading;
}

QVariantMap ProfileInformation::toVariant() const
{
    return {{QStringLiteral("loadingNotice"), loadingNotice},
            {QStringLiteral("leadingRows"), rowsToVariant(leadingRows)},
            {QStringLiteral("phones"), phones},
            {QStringLiteral("phoneHeading"), sectionHeading(QStringLiteral("SỐ ĐIỆN THOẠI LIÊN HỆ"), phones.size())},
            {QStringLiteral("emails"), emails},
            {QStringLiteral("emailHeading"), sectionHeading(QStringLiteral("ĐỊA CHỈ EMAIL"), emails.size())},
            {QStringLiteral("addresses"), addresses},
            {QStringLiteral("addressHeading"), sectionHeading(QStringLiteral("ĐỊA CHỈ / NƠI LÀM VIỆC"), addresses.size())},
            {QStringLiteral("trailingRows"), rowsToVariant(trailingRows)}};
}

QString encryptionStateText(const std::optional<platform::matrix::Room>& room, const QString& ownUserId,
                            const QString& userId)
{
    try {
        // A missing room and a room without a direct peer both end as an empty peer, so the single
        // test below covers them. Once past it, room is known to hold a value, which the
        // dereference in the second try relies on.
        const auto peer = room ? room->directPeer(ownUserId.toStdString()) : std::nullopt;
        if (!peer || QString::fromStdString(*peer) != userId)
            return QStringLiteral("Chưa rõ trạng thái mã hóa");
    } catch (const std::exception&) {
        return QStringLiteral("Chưa rõ trạng thái mã hóa");
    }
    try {
        if (!room->encryption())
            return QStringLiteral("Cuộc trò chuyện chưa được mã hóa đầu cuối");
    } catch (const platform::matrix::UnsupportedRoomEncryption&) {
        // An algorithm we do not speak is still one the room encrypts with.
    }
    return QStringLiteral("Mã hóa đầu cuối E2EE");
}

} // namespace tessaly::features::contacts
