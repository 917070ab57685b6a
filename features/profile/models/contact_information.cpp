/*
 * Resolves one person's contact details from two text maps, the screen's last load and the social
 * service's, into ordered records. readContactSources() collects the inputs, and the resolvers
 * then work on that copy. pick() settles keys with a single value by precedence, while email,
 * phone and address are merged from both maps. resolveIdentity() does the work common to both
 * records, and each resolver appends the result under its own keys and in its own order.
 */
#include "features/profile/models/contact_information.h"

#include "core/social/matrix_social_service.h"
#include "core/utils/contact_field_values.h"

namespace tessaly::features::profile {
namespace {

using core::ContactFieldValues;
using core::MatrixSocialService;

// ContactSummary::placeholder() returns the same text and rows() compares values with it, so the
// two have to change together.
const QString kNotUpdated = QStringLiteral("Chưa cập nhật");

// The identity keys both records resolve alike, by their own names.
struct Identity {
    QString name;
    QString code;
    QString company;
    QString department;
    QString jobTitle;
    QString birthday;
    QString notes;
    QString website;
    QString email;
    QString phone;
    QString address;
};

// Both sources go to the merge function, the loaded one first, so a number known only to the
// service is not hidden by a loaded one as it would be with pick(). A missing key is passed on as
// an empty string.
QString merged(const ContactSources& sources, const QString& key, QString (*merge)(const QStringList&))
{
    return merge({sources.loaded.value(key), sources.service.value(key)});
}

Identity resolveIdentity(const ContactSources& sources, const QString& displayName)
{
    const core::EmployeeDisplayParts parts = MatrixSocialService::parseEmployeeDisplayParts(displayName);
    Identity identity;
    // The order is the loaded full name, the service's, the name parsed out of the display name,
    // and last the whole display name.
    identity.name = pick(sources, QStringLiteral("fullName"), parts.name.isEmpty() ? displayName : parts.name);
    if (identity.name.isEmpty())
        identity.name = displayName;
    identity.code = pick(sources, QStringLiteral("employeeCode"), parts.employeeCode);
    identity.company = pick(sources, QStringLiteral("companyName"));
    identity.department = pick(sources, QStringLiteral("department"), parts.department);
    // Job title and notes stand in for each other. This line has to run before the notes are
    // resolved, because they fall back to its result: a blank job title with the notes "Lead"
    // gives "Lead" for both, and so does the reverse.
    identity.jobTitle = pick(sources, QStringLiteral("jobTitle"), pick(sources, QStringLiteral("notes")));
    identity.birthday = pick(sources, QStringLiteral("birthday"));
    identity.notes = pick(sources, QStringLiteral("notes"), identity.jobTitle);
    identity.website = pick(sources, QStringLiteral("website"));
    identity.email = merged(sources, QStringLiteral("email"), &ContactFieldValues::mergeMultiEmails);
    identity.phone = merged(sources, QStringLiteral("phone"), &ContactFieldValues::mergeMultiPhones);
    identity.address = merged(sources, QStringLiteral("address"), &ContactFieldValues::mergeMultiAddresses);
    return identity;
}

// jobTitle, birthday and notes, which both records hold in this order.
void appendRole(ContactRecord& record, const Identity& identity)
{
    record.append(QStringLiteral("jobTitle"), identity.jobTitle);
    record.append(QStringLiteral("birthday"), identity.birthday);
    record.append(QStringLiteral("notes"), identity.notes);
}

// website, email, phone and address, likewise.
void appendReach(ContactRecord& record, const Identity& identity)
{
    record.append(QStringLiteral("website"), identity.website);
    record.append(QStringLiteral("email"), identity.email);
    record.append(QStringLiteral("phone"), identity.phone);
    record.append(QStringLiteral("address"), identity.address);
}

ContactMap textsOf(const MatrixSocialService::Json& map)
{
    ContactMap texts;
    // Anything but a JSON object counts as no data.
    if (!map.is_object())
        return texts;
    for (const auto& [key, value] : map.items()) {
        // Numbers, booleans and nulls are skipped, since get<std::string>() throws on them. Their
        // keys then read as missing and pick() moves on to its fallback.
        if (value.is_string())
            texts.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
    }
    return texts;
}

} // namespace

QString ContactRecord::value(const QString& key) const
{
    // The search is linear and the first entry wins. append() does not check for duplicates, so
    // callers have to add each key once. An unknown key reads the same as an empty value.
    for (const auto& [name, text] : entries_) {
        if (name == key)
            return text;
    }
    return {};
}

QStringList ContactRecord::keys() const
{
    QStringList keys;
    for (const auto& entry : entries_)
        keys.append(entry.first);
    return keys;
}

// QVariantMap sorts by key, so the record's own order is lost here; keys() preserves it.
QVariantMap ContactRecord::toVariantMap() const
{
    QVariantMap map;
    for (const auto& [name, text] : entries_)
        map.insert(name, text);
    return map;
}

QString pick(const ContactSources& sources, const QString& key, const QString& fallback)
{
    // Values are trimmed before the test, so a loaded text of spaces does not hide the service's:
    // loaded "  " and service " IT " give "IT".
    if (const QString loaded = sources.loaded.value(key).trimmed(); !loaded.isEmpty())
        return loaded;
    if (const QString service = sources.service.value(key).trimmed(); !service.isEmpty())
        return service;
    return fallback.trimmed();
}

ContactRecord resolveOwnContactRecord(const ContactSources& sources, const QString& displayName,
                                      const QString& userId)
{
    const Identity identity = resolveIdentity(sources, displayName);
    QString bio = pick(sources, QStringLiteral("bio"), sources.serviceBio);
    // The test runs on the picked text, whichever source it came from, so a placeholder never
    // reaches the record as a bio.
    if (MatrixSocialService::isPlaceholderBio(bio))
        bio.clear();
    // The host is what follows the last colon, so "@an:host" gives "host". An id without a colon,
    // the empty one included, gets the default host. Either is just a fallback for an explicit
    // "homeserver" value.
    const qsizetype colon = userId.lastIndexOf(u':');
    const QString server = colon >= 0 ? userId.mid(colon + 1) : sources.defaultHomeserverHost;

    ContactRecord record;
    record.append(QStringLiteral("fullName"), identity.name);
    record.append(QStringLiteral("employeeCode"), identity.code);
    record.append(QStringLiteral("companyName"), identity.company);
    record.append(QStringLiteral("department"), identity.department);
    appendRole(record, identity);
    record.append(QStringLiteral("bio"), bio);
    // The nesting sets the precedence: "workStatus" from either map, then "statusMsg" from either
    // map, then the service's separate status. A service "workStatus" therefore beats a loaded
    // "statusMsg".
    record.append(QStringLiteral("workStatus"),
                  pick(sources, QStringLiteral("workStatus"),
                       pick(sources, QStringLiteral("statusMsg"), sources.serviceWorkStatus)));
    appendReach(record, identity);
    record.append(QStringLiteral("homeserver"), pick(sources, QStringLiteral("homeserver"), server));
    // Keys without a value are appended with an empty text, so the record has the same keys for
    // every person.
    for (const char* key : {"serverRole", "userType"})
        record.append(QString::fromLatin1(key), pick(sources, QString::fromLatin1(key)));
    record.append(QStringLiteral("accountStatus"),
                  pick(sources, QStringLiteral("accountStatus"), QStringLiteral("Đang hoạt động")));
    for (const char* key : {"externalIds", "createdAt", "timezone", "devicesCount", "devicesSummary",
                            "crossSigningVerified", "presence", "lastActive", "extraServerFields"})
        record.append(QString::fromLatin1(key), pick(sources, QString::fromLatin1(key)));
    return record;
}

ContactRecord resolveCorporateIdentity(const ContactSources& sources, const QString& displayName)
{
    const Identity identity = resolveIdentity(sources, displayName);
    ContactRecord record;
    record.append(QStringLiteral("cleanName"), identity.name);
    record.append(QStringLiteral("empCode"), identity.code);
    record.append(QStringLiteral("companyName"), identity.company);
    // The department is kept twice: this one is ready for display, while "rawDepartment" stays
    // empty when unknown so that an editor does not pick up the placeholder.
    record.append(QStringLiteral("department"), identity.department.isEmpty() ? kNotUpdated : identity.department);
    record.append(QStringLiteral("rawDepartment"), identity.department);
    appendRole(record, identity);
    appendReach(record, identity);
    for (const char* key : {"serverRole", "createdAt", "devicesCount", "externalIds", "extraServerFields"})
        record.append(QString::fromLatin1(key), pick(sources, QString::fromLatin1(key)));
    return record;
}

ContactMap contactMapOf(const QVariantMap& map)
{
    ContactMap texts;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        texts.insert(it.key(), it.value().toString());
    return texts;
}

ContactSources readContactSources(ContactMap loaded, const QString& userId)
{
    ContactSources sources;
    sources.loaded = std::move(loaded);
    // The default host is set before the early return, so that a record resolved without a user id
    // still has a homeserver to fall back on.
    sources.defaultHomeserverHost = MatrixSocialService::settings().defaultHomeserverDomain;
    if (userId.isEmpty())
        return sources;
    auto& social = MatrixSocialService::instance();
    // The service is read once, at this moment; a later change there shows up only in sources read
    // anew.
    sources.service = textsOf(social.getUserContactAndEmployeeInfo(userId));
    sources.serviceBio = social.getUserBio(userId);
    sources.serviceWorkStatus = social.getWorkStatus(userId);
    return sources;
}

} // namespace tessaly::features::profile
