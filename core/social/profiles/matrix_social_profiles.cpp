/*
 * Brings profile data of many spellings into one form and merges it from the caches, account data
 * and joined rooms into the profile shown for a user. Each source is normalized and laid over the
 * previous ones, so a later source wins for plain fields while e-mails, phones and addresses are
 * united. The result is normalized once more and cached, and that cache serves as the answer when
 * there is no logged-in client or nothing could be read. The bio and cover getters read from this
 * merged profile.
 */
#include "core/matrix/matrix_service.h"
#include "core/social/profiles/matrix_social_profile_layers.h"
#include "core/social/matrix_social_service.h"
#include "core/utils/profile_field_text.h"
#include "core/utils/contact_field_values.h"
#include "core/utils/debug_console.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace tessaly::core {
namespace {

// Stands for "no bio". It is searched for inside the text, so a longer bio that contains this
// sentence counts as a placeholder too.
const QString kDefaultBio = QStringLiteral("Kết nối và chia sẻ giá trị tích cực mỗi ngày");

// Writes the value under every target spelling, so readers of either form find it. An empty value
// writes nothing and leaves what the first pass copied.
void setIfAny(QJsonObject& out, std::initializer_list<const char*> targets, const QString& value)
{
    if (value.isEmpty())
        return;
    for (const char* target : targets)
        out.insert(QLatin1String(target), value);
}

using Merge = QString (*)(const QStringList&);
using Parse = QStringList (*)(const std::optional<QString>&);

// Gathers the values from all source keys, merges them into one text and stores that under key,
// with its split form under listKey. As the list is parsed from the merged text, the two agree.
// With nothing gathered, neither key is touched.
void setMultiValued(QJsonObject& out, const QJsonObject& source, const char* key, const char* listKey,
                    std::initializer_list<const char*> sources, Merge merge, Parse parse)
{
    QStringList gathered;
    collectProfileStrings(source, sources, gathered);
    const QString merged = merge(gathered);
    if (merged.isEmpty())
        return;
    out.insert(QLatin1String(key), merged);
    out.insert(QLatin1String(listKey), QJsonArray::fromStringList(parse(merged)));
}

// Missing data or a missing step on the path gives an empty object, which layOver takes as a layer
// without keys.
QJsonObject entryOf(const std::optional<QJsonObject>& data, const char* mapKey, const QString& userId)
{
    return data ? data->value(QLatin1String(mapKey)).toObject().value(userId).toObject() : QJsonObject();
}

// A later layer replaces the non-empty values of an earlier one; contact fields are united.
void layOver(QJsonObject& merged, const QJsonObject& layer)
{
    // Normalizing drops null and blank values, so a later layer cannot erase an earlier value by
    // leaving it blank.
    const QJsonObject normalized = MatrixSocialService::normalizeExtendedProfileFields(layer);
    for (auto it = normalized.begin(); it != normalized.end(); ++it) {
        const QString& key = it.key();
        // The earlier value stands first and the layer's second, so both reach the merge. The
        // lists such as emails are merely replaced here; getSocialProfileData rebuilds them by
        // normalizing the finished profile.
        const QStringList both{profileText(merged.value(key)), profileText(*it)};
        if (key == QLatin1String("email"))
            merged.insert(key, ContactFieldValues::mergeMultiEmails(both));
        else if (key == QLatin1String("phone"))
            merged.insert(key, ContactFieldValues::mergeMultiPhones(both));
        else if (key == QLatin1String("address"))
            merged.insert(key, ContactFieldValues::mergeMultiAddresses(both));
        else
            merged.insert(key, *it);
    }
}

} // namespace

// Works in two passes. The first copies the usable fields with trimmed keys and texts, unknown
// keys included; the second fills the standard keys from their known spellings. {"Name_Role":
// "Lead"} keeps Name_Role and gains job_title, jobTitle and notes. The second pass reads from
// profile and not from out, so a key filled by one line does not feed a later one.
QJsonObject MatrixSocialService::normalizeExtendedProfileFields(const QJsonObject& profile)
{
    QJsonObject out;
    for (auto it = profile.begin(); it != profile.end(); ++it) {
        const QString key = it.key().trimmed();
        if (key.isEmpty() || it->isNull() || it->isUndefined())
            continue;
        // Booleans, numbers, lists and objects are kept as they are, which is how a flag like
        // birthday_hidden gets through.
        if (!it->isString()) {
            out.insert(key, *it);
            continue;
        }
        const QString text = it->toString().trimmed();
        if (!text.isEmpty() && !(key == QLatin1String("bio") && text.contains(kDefaultBio)))
            out.insert(key, text);
    }
    // A Matrix id is no one's full name, whichever key it came under.
    for (const char* key : {"full_name", "fullName"}) {
        if (looksLikeMatrixId(out.value(QLatin1String(key)).toString()))
            out.remove(QLatin1String(key));
    }
    // In each call the names are listed in order of preference, the standard one first, so a
    // profile that is already normalized keeps its values when it passes through again.
    setIfAny(out, {"displayname"}, firstProfileText(profile, {"displayname", "displayName", "display_name"}));
    setIfAny(out, {"full_name", "fullName"},
             firstProfileText(profile, {"full_name", "fullName", "fullname", "name"}, true));
    setIfAny(out, {"employee_code", "employeeCode"},
             firstProfileText(profile, {"employee_code", "employeeCode", "employee_id", "staff_id", "nickname"}));
    setIfAny(out, {"company_name", "companyName"},
             firstProfileText(profile, {"company_name", "companyName", "Company_Name", "company"}));
    // The two keys mirror each other: with just department "HR", both become "HR".
    setIfAny(out, {"organization", "department"},
             firstProfileText(profile, {"organization", "department", "Dept_Name", "org", "unit"}));
    setIfAny(out, {"job_title", "jobTitle"},
             firstProfileText(profile, {"job_title", "jobTitle", "Name_Role", "title", "position", "notes"}));
    // notes and job title stand in for each other when one is missing. "title" and "position" are
    // not among the sources here, so they fill job_title but not notes.
    setIfAny(out, {"notes"}, firstProfileText(profile, {"notes", "job_title", "jobTitle", "Name_Role"}));
    setIfAny(out, {"birthday"}, firstProfileText(profile, {"birthday", "Birthday", "birth_date", "dob"}));
    setIfAny(out, {"website"}, firstProfileText(profile, {"website", "url"}));
    // The first text that is not a placeholder wins, so a real "about" is used when "bio" holds
    // the default sentence. If none qualifies, out has no bio, as the first pass already dropped a
    // blank or default one.
    for (const char* key : {"bio", "about", "description"}) {
        const QString bio = profileText(profile.value(QLatin1String(key)));
        if (!isPlaceholderBio(bio)) {
            out.insert(QStringLiteral("bio"), bio);
            break;
        }
    }
    setIfAny(out, {"work_status", "workStatus"}, firstProfileText(profile, {"work_status", "workStatus"}));
    setIfAny(out, {"cover_url"}, firstProfileText(profile, {"cover_url", "coverUrl"}));
    setIfAny(out, {"public_room_id"}, firstProfileText(profile, {"public_room_id", "publicRoomId"}));
    // The list key is among the sources as well, so values found just in the list are carried into
    // the joined text.
    setMultiValued(out, profile, "email", "emails", {"email", "emails", "email_company", "m.email"},
                   &ContactFieldValues::mergeMultiEmails, &ContactFieldValues::parseMultiValues);
    setMultiValued(out, profile, "phone", "phones", {"phone", "phones", "SoDT", "msisdn", "tel", "m.phone"},
                   &ContactFieldValues::mergeMultiPhones, &ContactFieldValues::parseMultiValues);
    setMultiValued(out, profile, "address", "addresses",
                   {"address", "addresses", "WorkPlaceName", "work_place", "work_location", "location"},
                   &ContactFieldValues::mergeMultiAddresses, &ContactFieldValues::parseMultiAddresses);
    return out;
}

bool MatrixSocialService::isPlaceholderBio(const std::optional<QString>& bio)
{
    // The null test must come first, as the later ones dereference the optional.
    return !bio || bio->trimmed().isEmpty() || bio->contains(kDefaultBio);
}

bool MatrixSocialService::birthdayHiddenIn(const std::optional<QJsonObject>& profile)
{
    if (!profile)
        return false;
    const QJsonValue hidden = profile->value(QStringLiteral("birthday_hidden"));
    // Accepts the boolean true and the exact text "true". The number 1 or the text "True" leaves
    // the birthday visible, since toBool and toString give false and an empty text for other
    // kinds.
    return hidden.toBool() || hidden.toString() == QLatin1String("true");
}

// Splits a display name at its hyphens into up to three parts: "An - E12 - Sales - North" gives
// "An", "E12" and "Sales - North". From the third piece on, the rest is joined again with " - ".
EmployeeDisplayParts MatrixSocialService::parseEmployeeDisplayParts(const std::optional<QString>& displayName,
                                                                     const std::optional<QString>& fallbackUserId)
{
    const QString name = displayName.value_or(QString()).trimmed();
    // An empty or unusable name is replaced by one made from the user id, with the other parts
    // left empty.
    if (name.isEmpty() || DisplayNameSanitizer::isRawOrInvalid(name))
        return {DisplayNameSanitizer::cleanMatrixId(fallbackUserId, QString()), {}, {}};
    QStringList pieces;
    for (const QString& piece : name.split(u'-')) {
        // Blank pieces are skipped, so "An -- E12" still gives two parts.
        if (const QString trimmed = piece.trimmed(); !trimmed.isEmpty())
            pieces << trimmed;
    }
    // With fewer than two pieces the trimmed name is returned whole, hyphens included.
    if (pieces.size() < 2)
        return {name, {}, {}};
    return {pieces.at(0), pieces.at(1), pieces.mid(2).join(QStringLiteral(" - "))};
}

// The sources run from weakest to strongest: governance cache, own cache, administrators' records,
// user metadata, the user's own account data, then the room layers. A successful merge is stored
// in extendedProfiles_, which makes it a layer of the next call; a value taken once therefore
// stays until a stronger source replaces it.
QJsonObject MatrixSocialService::getSocialProfileData(const QString& userId)
{
    const QString id = userId.trimmed();
    if (id.isEmpty())
        return {};
    auto* client = MatrixService::instance().clientOrNull();
    const QString ownId = client ? QString::fromStdString(client->userId().value_or(std::string())) : QString();
    // Without a client or a known own id the sources are not read, and the cached profile is
    // returned.
    if (client && !ownId.isEmpty()) {
        try {
            QJsonObject merged;
            layOver(merged, governance().userExtendedProfiles.value(id));
            layOver(merged, extendedProfiles_.value(id));
            layOver(merged, entryOf(readAccountData("im.veska.social.admin_governance"), "user_profiles", id));
            layOver(merged, entryOf(readAccountData("im.veska.user_metadata"), "users", id));
            // These two records describe the logged-in user, so they must not be laid into the
            // profile of anyone else.
            if (id == ownId) {
                for (const char* type : {"im.veska.sso_profile", "im.veska.social.profile"})
                    layOver(merged, readAccountData(type).value_or(QJsonObject()));
            }
            for (const QJsonObject& layer : roomProfileLayers(*client, id))
                layOver(merged, layer);
            // An empty merge is not cached; control falls through to the lookup below, as it does
            // after an exception.
            if (!merged.isEmpty()) {
                const QJsonObject result = normalizeExtendedProfileFields(merged);
                extendedProfiles_.insert(id, result);
                return result;
            }
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ Error reading social profile data for ") + id + QStringLiteral(": ")
                         + QString::fromUtf8(error.what()));
        }
    }
    if (const auto cached = extendedProfiles_.constFind(id); cached != extendedProfiles_.constEnd())
        return *cached;
    return governance().userExtendedProfiles.value(id);
}

QString MatrixSocialService::getUserBio(const QString& userId)
{
    const QJsonValue bio = getSocialProfileData(userId).value(QStringLiteral("bio"));
    // A missing or non-text bio gives an empty string.
    return bio.isString() ? bio.toString() : QString();
}

QString MatrixSocialService::getCoverUrl(const QString& userId)
{
    const QJsonValue cover = getSocialProfileData(userId).value(QStringLiteral("cover_url"));
    return cover.isString() ? cover.toString() : QString();
}

} // namespace tessaly::core
