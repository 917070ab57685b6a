/*
 * Reads and saves a user's extended profile: contact details, work status, bio and cover. Reading
 * fills blank fields from the parts parsed out of the display name. Every save passes a callback
 * to _mutateAccountData, which edits the current record and leaves a copy of the result in a
 * shared pointer; that copy then refreshes extendedProfiles_ and is published to the user's
 * timeline. Small edits share saveSocialProfileField, while saveMyExtendedContactProfile also
 * updates the display name and the user_metadata record. Because each wait may outlast the
 * session, the current account is compared with the starting one before the in-memory maps are
 * touched.
 */
#include "core/matrix/matrix_service.h"
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/matrix_social_service.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"

#include <memory>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// Numbers are accepted as well as strings, so a phone stored as 84901234567 reads as
// "84901234567"; 17 significant digits keep it out of exponent form. Other kinds of value give an
// empty string.
QString trimmedField(const QJsonObject& profile, const char* key)
{
    const QJsonValue value = profile.value(QLatin1String(key));
    if (value.isString())
        return value.toString().trimmed();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return {};
}

// The first key's value when the profile has that key at all, else the second's.
QString presentOr(const QJsonObject& profile, const char* key, const char* otherwise)
{
    // Presence decides, not content: with "organization" stored as "" and "department" as "Sales"
    // the result is empty. The fallback in orElse, by contrast, goes by emptiness.
    return trimmedField(profile, profile.contains(QLatin1String(key)) ? key : otherwise);
}

QString orElse(const QString& value, const QString& fallback)
{
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString MatrixSocialService::composeEmployeeDisplayName(const QString& department, const QString& employeeCode,
                                                        const QString& fullName)
{
    // The full name may itself be a composed one; taking just its name part keeps the code and
    // department from being appended twice.
    const QString parsedName = parseEmployeeDisplayParts(fullName).name.trimmed();
    const QString name = (parsedName.isEmpty() ? fullName : parsedName).trimmed();
    // Without a name the result is empty even when a code or department is given, and
    // saveMyExtendedContactProfile then leaves the account's display name alone.
    if (name.isEmpty())
        return {};
    QStringList parts{name};
    // The code comes before the department, unlike in the parameter list: "An", "E12" and "Sales"
    // give "An - E12 - Sales", and without a code "An - Sales".
    for (const QString& part : {employeeCode.trimmed(), department.trimmed()}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(" - "));
}

// The keys are the same for every user and every value is a string, empty when nothing is known,
// so a reader need not test for missing keys.
Json MatrixSocialService::getUserContactAndEmployeeInfo(const QString& userId)
{
    const QString id = userId.trimmed();
    const QJsonObject profile = normalizeExtendedProfileFields(getSocialProfileData(id));
    QString displayName = trimmedField(profile, "displayname");
    // The name is needed even when the profile has none, as the parse below draws on it.
    if (displayName.isEmpty())
        displayName = resolveUserDisplayName(id);
    const EmployeeDisplayParts parts = parseEmployeeDisplayParts(displayName, id);
    const auto text = [](const QString& value) { return value.toStdString(); };
    // Stored fields win over parsed parts. Job title and notes stand in for each other when one
    // key is absent, so a profile with just "job_title" shows the same text in both.
    return {{"fullName", text(orElse(trimmedField(profile, "full_name"), parts.name))},
            {"displayName", text(displayName)},
            {"employeeCode", text(orElse(trimmedField(profile, "employee_code"), parts.employeeCode))},
            {"companyName", text(trimmedField(profile, "company_name"))},
            {"department", text(orElse(presentOr(profile, "organization", "department"), parts.department))},
            {"jobTitle", text(presentOr(profile, "job_title", "notes"))},
            {"birthday", text(trimmedField(profile, "birthday"))},
            {"email", text(trimmedField(profile, "email"))},
            {"phone", text(trimmedField(profile, "phone"))},
            {"address", text(presentOr(profile, "address", "location"))},
            {"notes", text(presentOr(profile, "notes", "job_title"))},
            {"website", text(trimmedField(profile, "website"))},
            {"bio", text(trimmedField(profile, "bio"))},
            {"workStatus", text(trimmedField(profile, "work_status"))}};
}

QString MatrixSocialService::getWorkStatus(const QString& userId)
{
    // Reads the field as stored, without normalizing, and takes a string only; a number, which
    // trimmedField would convert, gives an empty status.
    const QJsonValue status = getSocialProfileData(userId).value(QLatin1String("work_status"));
    return status.isString() ? status.toString().trimmed() : QString();
}

// The value is taken by copy because the coroutine can outlive the caller's own string.
QCoro::Task<void> MatrixSocialService::saveSocialProfileField(const char* field, QString value)
{
    const auto account = currentAccount();
    // Nothing written is a failure its caller reports, not a success.
    if (!account)
        throw notSignedInError();
    // Copied before the first wait, so nothing later depends on how long the caller's pointer
    // stays valid.
    const std::string key = field;
    // Shared between this coroutine and the callback, which captures by value and may be moved
    // elsewhere; it is how the edited object gets back out.
    auto written = std::make_shared<Json>();
    try {
        Mutator withField = [key, value, written](const std::optional<Json>& current) {
            // Starts from the record as it is at the time of the edit, so the other fields are
            // kept; a missing or non-object record starts empty.
            Json next = current && current->is_object() ? *current : Json::object();
            next[key] = value.toStdString();
            next["updated_at"] = socialTimestampText();
            *written = next;
            return next;
        };
        co_await _mutateAccountData("im.veska.social.profile", std::move(withField));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Saving the social profile's ") + QString::fromStdString(key) +
                     QStringLiteral(" failed: ") + QString::fromUtf8(error.what()));
        // Rethrown after logging, so the caller learns of the failure and the cache below is not
        // updated.
        throw;
    }
    const QJsonObject profile = socialJsonToQt(*written);
    // The account may have changed during the wait; the map is then left as it is.
    if (currentAccount() == account)
        extendedProfiles_.insert(QString::fromStdString(account->userId), profile);
    co_await _publishProfileStateToMyTimeline(profile);
    debugConsole(QStringLiteral("✅ Social profile ") + QString::fromStdString(key) + QStringLiteral(" saved"));
}

// The URL is stored exactly as given, whereas saveWorkStatus trims its text first.
QCoro::Task<void> MatrixSocialService::saveCoverUrl(QString url)
{
    co_await saveSocialProfileField("cover_url", std::move(url));
}

QCoro::Task<void> MatrixSocialService::saveWorkStatus(QString status)
{
    co_await saveSocialProfileField("work_status", status.trimmed());
}

QCoro::Task<void> MatrixSocialService::saveUserBio(QString bio)
{
    // As entered: a placeholder bio is kept here, the card leaves it out.
    co_await saveSocialProfileField("bio", std::move(bio));
}

// The steps run in order: display name, social profile, user_metadata, memory, timeline. No
// exception is caught here, so a failing step stops the later ones while the earlier ones stay
// done. With nobody signed in it returns without writing.
QCoro::Task<void> MatrixSocialService::saveMyExtendedContactProfile(ContactProfileFields in, std::optional<QString> bio)
{
    const auto account = currentAccount();
    if (!account)
        co_return;
    const QString userId = QString::fromStdString(account->userId);
    // Trims the fields in place; the parameter was taken by value, so the caller's copy is
    // untouched.
    for (QString* text : {&in.address, &in.birthday, &in.companyName, &in.department, &in.displayName, &in.email,
                          &in.employeeCode, &in.fullName, &in.jobTitle, &in.notes, &in.phone, &in.website})
        *text = text->trimmed();
    if (bio)
        bio = bio->trimmed();
    const QString displayName = in.displayName.isEmpty()
                                    ? composeEmployeeDisplayName(in.department, in.employeeCode, in.fullName)
                                    : in.displayName;
    if (!displayName.isEmpty())
        co_await MatrixService::instance().updateDisplayName(displayName);
    // Changing the display name involved a wait; without this test the form of one user could be
    // written to the account of another.
    if (currentAccount() != account)
        throw notSignedInError();
    // Both times are taken once, before the callbacks: the text form goes into the social profile,
    // the milliseconds into user_metadata.
    const std::string isoNow = socialTimestampText();
    const long long msNow = socialEpochMillis();

    const QJsonObject sso = readAccountData("im.veska.sso_profile").value_or(QJsonObject());
    auto written = std::make_shared<Json>();
    Mutator profileUpdate = [=](const std::optional<Json>& current) {
        // Three layers, the later winning: the SSO profile, the stored profile, then the form. A
        // phone present in all three ends as the form's. The lower layers matter for keys the form
        // does not carry, such as "cover_url" or "work_status".
        QJsonObject base = sso;
        const QJsonObject stored = current && current->is_object() ? socialJsonToQt(*current) : QJsonObject();
        for (auto it = stored.begin(); it != stored.end(); ++it)
            base.insert(it.key(), it.value());
        Json next = socialJsonFromQt(normalizeExtendedProfileFields(base));
        // Several keys get the same value, so that readers of either spelling agree; presentOr,
        // for one, looks at "organization" before "department".
        const auto set = [&next](std::initializer_list<const char*> keys, const QString& value) {
            for (const char* key : keys)
                next[key] = value.toStdString();
        };
        set({"full_name", "fullName"}, in.fullName);
        set({"displayname"}, displayName);
        set({"employee_code", "employeeCode"}, in.employeeCode);
        set({"company_name", "companyName"}, in.companyName);
        set({"organization", "department"}, in.department);
        set({"email"}, in.email);
        set({"phone"}, in.phone);
        set({"address"}, in.address);
        set({"job_title", "jobTitle"}, in.jobTitle);
        set({"notes"}, in.notes);
        set({"birthday"}, in.birthday);
        set({"website"}, in.website);
        // No bio leaves the stored one in place, while an empty one overwrites it.
        if (bio)
            set({"bio"}, *bio);
        next["updated_at"] = isoNow;
        *written = next;
        return next;
    };
    co_await _mutateAccountData("im.veska.social.profile", std::move(profileUpdate));
    Mutator metadataUpdate = [=](const std::optional<Json>& current) {
        // Only the entry under the own user id is changed; entries of other users in the record
        // are carried over.
        Json record = current && current->is_object() ? *current : Json::object();
        Json users = record.contains("users") && record["users"].is_object() ? record["users"] : Json::object();
        const std::string key = userId.toStdString();
        Json entry = users.contains(key) && users[key].is_object() ? users[key] : Json::object();
        const auto set = [&entry](const char* field, const QString& value) { entry[field] = value.toStdString(); };
        set("full_name", in.fullName);
        set("displayname", displayName);
        set("employee_code", in.employeeCode);
        set("company_name", in.companyName);
        set("organization", in.department);
        set("department", in.department);
        set("email", in.email);
        set("phone", in.phone);
        set("address", in.address);
        set("job_title", in.jobTitle);
        set("notes", in.notes);
        set("birthday", in.birthday);
        set("website", in.website);
        entry["updated_at"] = msNow;
        users[key] = entry;
        record["users"] = users;
        record["updated_by"] = key;
        record["updated_at"] = msNow;
        return record;
    };
    co_await _mutateAccountData("im.veska.user_metadata", std::move(metadataUpdate));
    const QJsonObject profile = socialJsonToQt(*written);
    // Both records are already saved here, so a changed account merely skips the refresh of memory
    // and timeline.
    if (currentAccount() != account)
        co_return;
    extendedProfiles_.insert(userId, profile);
    ownGovernance().userExtendedProfiles.insert(userId, profile);
    co_await _publishProfileStateToMyTimeline(profile);
    // Tested again because publishing was one more wait; the callback may also be unset.
    if (roomListNotifier_ && currentAccount() == account)
        roomListNotifier_();
}

} // namespace tessaly::core
