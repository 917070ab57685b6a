/*
 * Derives a server name from a Matrix user id, falling back to the configured domain when the
 * signed-in id yields none.
 */
#include "core/matrix/own_server_name.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/social_network_settings.h"

#include <QStringList>

namespace tessaly::core {

QString serverNameOf(const QString& userId)
{
    const QStringList parts = userId.trimmed().split(u':');
    if (parts.size() < 2 || parts.last().trimmed().isEmpty())
        return {};
    // Rejoining everything after the first part keeps a port: "@a:host:8448" gives "host:8448".
    return parts.mid(1).join(u':').trimmed();
}

QString ownServerName()
{
    const QString own = serverNameOf(MatrixService::instance().userId().value_or(QString()));
    return own.isEmpty() ? SocialNetworkSettings::current().defaultHomeserverDomain : own;
}

} // namespace tessaly::core
