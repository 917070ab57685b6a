/*
 * Derives names from Matrix user ids, such as room aliases and a directory shard key, and decides
 * which ids count as administrators. The admin checks read one process-wide settings value that
 * starts from environment variables and can be replaced while the program runs. Both checks first
 * require the id to be on the deployment's own homeserver.
 */
#include "core/social/matrix_social_service.h"
#include "core/matrix/own_server_name.h"

namespace tessaly::core {
namespace {

SocialAdminSettings& adminSettingsStore()
{
    // The environment is read once, on first use; after that only setAdminSettings changes the
    // value.
    static SocialAdminSettings value = SocialAdminSettings::deployed();
    return value;
}

QStringList listFromEnvironment(const char* name)
{
    QStringList values;
    // Blank entries are dropped, so "a, ,b" gives "a" and "b", and an unset variable gives an
    // empty list.
    for (const QString& entry : qEnvironmentVariable(name).split(u',', Qt::SkipEmptyParts)) {
        if (const QString value = entry.trimmed(); !value.isEmpty())
            values << value;
    }
    return values;
}

// The deployment names its administrators on its own homeserver: the same localpart elsewhere is someone else.
bool onOwnHomeserver(const QString& userId)
{
    const QString id = userId.trimmed();
    if (!id.startsWith(u'@') || !id.contains(u':'))
        return false;
    // An unknown own server name makes every id foreign, so nobody is an administrator until it is
    // known.
    const QString ownServer = ownServerName();
    return !ownServer.isEmpty() && serverNameOf(id).compare(ownServer, Qt::CaseInsensitive) == 0;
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
    localpart = localpart.section(u':', 0, 0);
    // Replaces each character outside the kept set and leaves case alone: "@Ann+x:host" becomes
    // "Ann_x".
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
    if (const QString server = serverNameOf(userId); !server.isEmpty())
        return server;
    // Only an absent default falls back to the own server name; an empty one that was passed in is
    // returned as it is.
    return defaultDomain ? *defaultDomain : ownServerName();
}

QString MatrixSocialService::publicTimelineAliasLocalpart(const QString& userId)
{
    return QStringLiteral("social_timeline_") + extractLocalpart(userId);
}

QString MatrixSocialService::publicTimelineFullAlias(const QString& userId, const QString& defaultDomain)
{
    return u'#' + publicTimelineAliasLocalpart(userId) + u':' + extractDomain(userId, defaultDomain);
}

QString MatrixSocialService::storyRoomFullAlias(const QString& userId, const QString& defaultDomain)
{
    return QStringLiteral("#social_story_") + extractLocalpart(userId) + u':' + extractDomain(userId, defaultDomain);
}

QString MatrixSocialService::directoryShardKey(const QString& userId)
{
    // The mask holds h to 31 bits, so the multiplication cannot overflow 64 bits. The low five
    // bits then pick one of 32 keys, "00" to "1f": "@a" gives 64 * 31 + 97 = 2081, whose low bits
    // are 1, hence "01".
    qint64 h = 0;
    for (const QChar c : userId.trimmed().toLower())
        h = (h * 31 + c.unicode()) & 0x7FFFFFFF;
    return QStringLiteral("%1").arg(h & 0x1F, 2, 16, QLatin1Char('0'));
}

bool MatrixSocialService::isDefaultAdminIdentifier(const QString& userId)
{
    if (!onOwnHomeserver(userId))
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
    return isDefaultAdminIdentifier(userId) ||
           (onOwnHomeserver(userId) && adminSettingsStore().rootAdminUserIds.contains(userId.trimmed()));
}

} // namespace tessaly::core
