#include "core/rooms/people/admin/profile_gathering.h"

#include "core/social/matrix_social_service.h"
#include "core/utils/json_fields.h"
#include "core/utils/profile_field_text.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace tessaly::core {
namespace {

using Keys = std::initializer_list<const char*>;

const Keys kDisplayNameKeys = {"displayname", "displayName", "display_name"};
const Keys kAvatarKeys = {"avatar_url", "avatarUrl"};
const Keys kFullNameKeys = {"full_name", "fullName", "fullname", "name"};
const Keys kEmployeeCodeKeys = {"employee_code", "employeeCode", "employee_id", "staff_id", "nickname"};
const Keys kCompanyKeys = {"company_name", "companyName", "Company_Name", "company"};
const Keys kDepartmentKeys = {"organization", "department", "Dept_Name", "org", "unit"};
const Keys kJobTitleKeys = {"job_title", "jobTitle", "Name_Role", "title", "position", "role", "notes"};
const Keys kBirthdayKeys = {"birthday", "Birthday", "birth_date", "dob"};
const Keys kNotesKeys = {"notes", "job_title", "jobTitle", "Name_Role", "title", "position"};
const Keys kBioKeys = {"bio", "about", "description"};
const Keys kWorkStatusKeys = {"work_status", "workStatus"};
const Keys kTimezoneKeys = {"tz", "m.tz", "timezone"};
const Keys kWebsiteKeys = {"website", "url"};
const Keys kEmailKeys = {"email", "emails", "email_company", "m.email"};
const Keys kPhoneKeys = {"phone", "phones", "SoDT", "msisdn", "tel", "m.phone"};
const Keys kAddressKeys = {"address", "addresses", "WorkPlaceName", "work_place", "location", "work_location"};
const Keys kNestedKeys = {"im.veska.profile", "m.profile", "profile", "fields"};

// Every key an alias or a list above reads, and the keys that are no server fields.
const QSet<QString>& knownKeys()
{
    static const QSet<QString> keys = [] {
        QSet<QString> set;
        for (const Keys& group :
             {kDisplayNameKeys, kAvatarKeys, kFullNameKeys, kEmployeeCodeKeys, kCompanyKeys, kDepartmentKeys,
              kJobTitleKeys, kBirthdayKeys, kNotesKeys, kBioKeys, kWorkStatusKeys, kTimezoneKeys, kWebsiteKeys,
              kEmailKeys, kPhoneKeys, kAddressKeys, kNestedKeys,
              Keys{"m.urls", "threepids", "updated_at", "sso_synced_at", "cover_url", "coverUrl", "public_room_id",
                   "publicRoomId"}}) {
            for (const char* key : group)
                set.insert(QLatin1String(key));
        }
        return set;
    }();
    return keys;
}

void fill(QString& value, const QJsonObject& map, Keys keys, bool rejectMatrixId = false)
{
    if (value.isEmpty())
        value = firstProfileText(map, keys, rejectMatrixId);
}

QString extraLine(const QString& key, const QJsonValue& value)
{
    QString text;
    if (value.isObject())
        text = QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    else if (value.isArray())
        text = QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    else
        text = profileText(value);
    if (text.isEmpty() || text == QLatin1String("{}") || text == QLatin1String("[]"))
        return {};
    return key + QStringLiteral(": ") + text;
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

void ProfileGathering::extract(const QJsonObject& map, Flags flags)
{
    fill(displayName, map, kDisplayNameKeys);
    fill(avatarUrl, map, kAvatarKeys);
    fill(fullName, map, kFullNameKeys, true);
    fill(employeeCode, map, kEmployeeCodeKeys);
    fill(company, map, kCompanyKeys);
    fill(department, map, kDepartmentKeys);
    fill(jobTitle, map, kJobTitleKeys);
    fill(birthday, map, kBirthdayKeys);
    fill(notes, map, kNotesKeys);
    fill(bio, map, kBioKeys);
    fill(workStatus, map, kWorkStatusKeys);
    fill(timezone, map, kTimezoneKeys);
    fill(website, map, kWebsiteKeys);
    if (website.isEmpty() && map.value(QStringLiteral("m.urls")).isArray()) {
        QStringList urls;
        collectProfileStrings(map, {"m.urls"}, urls);
        website = urls.join(QStringLiteral(", "));
    }
    collectProfileStrings(map, kEmailKeys, emails);
    collectProfileStrings(map, kPhoneKeys, phones);
    collectProfileStrings(map, kAddressKeys, addresses);
    collectThreePids(map);

    if (flags.cacheToSocial) {
        const QJsonObject normalized = MatrixSocialService::normalizeExtendedProfileFields(map);
        for (auto it = normalized.begin(); it != normalized.end(); ++it)
            socialProfile.insert(it.key(), *it);
    }
    for (const char* key : kNestedKeys) {
        if (const QJsonValue nested = map.value(QLatin1String(key)); nested.isObject())
            extract(nested.toObject(), {.cacheToSocial = true, .recordUnknown = false});
    }
    if (!flags.recordUnknown)
        return;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString key = it.key().trimmed();
        if (key.isEmpty() || knownKeys().contains(key) || it->isNull())
            continue;
        if (const QString line = extraLine(key, *it); !line.isEmpty())
            extraServerFields << line;
    }
}

void ProfileGathering::absorb(const ProfileGathering& later)
{
    static constexpr QString ProfileGathering::*kTexts[] = {
        &ProfileGathering::displayName, &ProfileGathering::avatarUrl,  &ProfileGathering::fullName,
        &ProfileGathering::employeeCode, &ProfileGathering::company,   &ProfileGathering::department,
        &ProfileGathering::jobTitle,     &ProfileGathering::birthday,  &ProfileGathering::notes,
        &ProfileGathering::bio,          &ProfileGathering::workStatus, &ProfileGathering::timezone,
        &ProfileGathering::website,      &ProfileGathering::serverRole, &ProfileGathering::userType,
        &ProfileGathering::accountStatus, &ProfileGathering::createdAt};
    for (QString ProfileGathering::*text : kTexts) {
        if ((this->*text).isEmpty())
            this->*text = later.*text;
    }
    emails << later.emails;
    phones << later.phones;
    addresses << later.addresses;
    externalIds << later.externalIds;
    extraServerFields << later.extraServerFields;
    for (auto it = later.socialProfile.begin(); it != later.socialProfile.end(); ++it)
        socialProfile.insert(it.key(), *it);
}

void ProfileGathering::collectThreePids(const QJsonObject& map)
{
    for (const QJsonValue& entry : map.value(QStringLiteral("threepids")).toArray()) {
        const QJsonObject threePid = entry.toObject();
        const QString address = profileText(threePid.value(QStringLiteral("address")));
        if (address.isEmpty())
            continue;
        const QString medium = profileText(threePid.value(QStringLiteral("medium"))).toLower();
        if (medium == QLatin1String("email"))
            emails << address;
        else if (medium == QLatin1String("msisdn") || medium == QLatin1String("phone") || medium == QLatin1String("tel"))
            phones << address;
    }
}

void ProfileGathering::readAdminAnswer(const QJsonObject& answer)
{
    fill(displayName, answer, {"displayname"});
    fill(avatarUrl, answer, {"avatar_url"});
    collectThreePids(answer);
    for (const QJsonValue& entry : answer.value(QStringLiteral("external_ids")).toArray()) {
        const QJsonObject external = entry.toObject();
        const QString id = profileText(external.value(QStringLiteral("external_id")));
        if (id.isEmpty())
            continue;
        const QString provider = profileText(external.value(QStringLiteral("auth_provider")));
        externalIds << (provider.isEmpty() ? id : provider + QStringLiteral(": ") + id);
    }
    serverRole = profileFlag(answer.value(QStringLiteral("admin")))
                     ? QStringLiteral("Quản trị viên Máy chủ (Synapse Admin)")
                     : QStringLiteral("Thành viên");
    if (const QString type = profileText(answer.value(QStringLiteral("user_type")));
        !type.isEmpty() && type != QLatin1String("null"))
        userType = type;
    if (profileFlag(answer.value(QStringLiteral("deactivated"))))
        accountStatus = QStringLiteral("Đã vô hiệu hóa");
    else if (profileFlag(answer.value(QStringLiteral("locked"))))
        accountStatus = QStringLiteral("Đang tạm khóa");
    else
        accountStatus = QStringLiteral("Đang hoạt động");
    createdAt = formatAccountCreatedAt(answer.value(QStringLiteral("creation_ts")));
}

QString formatAccountCreatedAt(const QJsonValue& creationTs)
{
    if (!creationTs.isDouble())
        return {};
    const double value = creationTs.toDouble();
    const std::optional<qint64> ms =
        json_fields::wholeNumberWithin(value < 10'000'000'000.0 ? value * 1000 : value, 1, json_fields::kMaxEpochMs);
    if (!ms)
        return {};
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(*ms).toLocalTime();
    const QDate date = moment.date();
    const QTime time = moment.time();
    return twoDigits(date.day()) + u'/' + twoDigits(date.month()) + u'/' + QString::number(date.year()) + u' ' +
           twoDigits(time.hour()) + u':' + twoDigits(time.minute());
}

} // namespace tessaly::core
