/*
 * Takes Matrix user IDs apart, builds room aliases from the parts, and answers whether a user is a
 * listed administrator. The admin lists sit in one process-wide store, filled from the environment
 * on first use and replaceable through setAdminSettings. The aliases and the localpart check both
 * go through extractLocalpart, so a change to its cleaning rules changes room addresses as well as
 * admin matching.
 */
#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_social_service/matrix_social_service.h"

#include <QUrl>

namespace tessaly::core {
namespace {

SocialAdminSettings& adminSettingsStore()
{
    // The environment is read once, at the first call; later changes to the variables have no
    // effect.
    static SocialAdminSettings value = SocialAdminSettings::deployed();
    return value;
}

QStringList listFromEnvironment(const char* name)
{
    QStringList values;
    // Entries are separated by commas, trimmed, and dropped when blank: "a, ,b" gives "a" and "b".
    for (const QString& entry : qEnvironmentVariable(name).split(u',', Qt::SkipEmptyParts)) {
        if (const QString value = entry.trimmed(); !value.isEmpty())
            values << value;
    }
    return values;
}

} // namespace

SocialAdminSettings SocialAdminSettings::deployed()
{
    return {listFromEnvironment("TESSALY_ADMIN_LOCALPARTS"), listFromEnvironment("TESSALY_ROOT_ADMIN_USER_IDS")};
}

const SocialAdminSettings& MatrixSocialService::adminSettings()
{
    return adminSettingsStore();
}

void MatrixSocialService::setAdminSettings(SocialAdminSettings value)
{
    adminSettingsStore() = std::move(value);
}

QString MatrixSocialService::extractLocalpart(const QString& userId)
{
    QString localpart = userId.trimmed();
    if (localpart.startsWith(u'@'))
        localpart.remove(0, 1);
    // The domain must be cut off before the replacement loop, which would turn the colon into an
    // underscore. "@an+b:hs" becomes "an+b" and then "an_b".
    localpart = localpart.section(u':', 0, 0);
    for (QChar& c : localpart) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                          c == u'.' || c == u'_' || c == u'=' || c == u'-';
        if (!kept)
            c = u'_';
    }
    return localpart.isEmpty() ? QStringLiteral("user") : localpart;
}

QString MatrixSocialService::extractDomain(const QString& userId, const std::optional<QString>& defaultDomain)
{
    const QString id = userId.trimmed();
    const qsizetype colon = id.indexOf(u':');
    // The split is at the first colon, so a port stays with the domain: "@a:hs:8448" gives
    // "hs:8448".
    if (colon >= 0) {
        if (const QString domain = id.mid(colon + 1).trimmed(); !domain.isEmpty())
            return domain;
    }
    // A default that is given is returned as it is; only nullopt leads to the configured
    // homeserver's host.
    return defaultDomain ? *defaultDomain : QUrl(MatrixService::defaultHomeserverUrl()).host();
}

QString MatrixSocialService::publicTimelineFullAlias(const QString& userId, const QString& defaultDomain)
{
    return QStringLiteral("#social_timeline_") + extractLocalpart(userId) + u':' + extractDomain(userId, defaultDomain);
}

QString MatrixSocialService::storyRoomFullAlias(const QString& userId, const QString& defaultDomain)
{
    return QStringLiteral("#social_story_") + extractLocalpart(userId) + u':' + extractDomain(userId, defaultDomain);
}

bool MatrixSocialService::isDefaultAdminIdentifier(const QString& userId)
{
    // extractLocalpart answers "user" for a blank ID, which could match a listed name, so blank
    // IDs are turned away first.
    if (userId.trimmed().isEmpty())
        return false;
    const QString localpart = extractLocalpart(userId).toLower();
    for (const QString& listed : adminSettingsStore().adminLocalparts) {
        if (listed.trimmed().toLower() == localpart)
            return true;
    }
    return false;
}

bool MatrixSocialService::isRootAdminEmployee(const QString& userId)
{
    // Localparts are compared without regard to case, while full user IDs must match exactly after
    // trimming.
    return isDefaultAdminIdentifier(userId) || adminSettingsStore().rootAdminUserIds.contains(userId.trimmed());
}

} // namespace tessaly::core
