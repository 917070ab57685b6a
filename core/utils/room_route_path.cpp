/*
 * Builds a room's path, with "!a:b" becoming "/chats/%21a%3Ab".
 */
#include "core/utils/room_route_path.h"

#include <QUrl>

namespace tessaly::core {

QString roomRoutePath(const QString& roomId)
{
    return QStringLiteral("/chats/") + QString::fromLatin1(QUrl::toPercentEncoding(roomId));
}

} // namespace tessaly::core
