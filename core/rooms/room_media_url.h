#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::core {

// The homeserver's download URL of an mxc:// URI. Anything else gives none:
// a room's avatar is set by its members and must not point the client at
// another host.
std::optional<QString> homeserverMediaUrl(const QUrl& homeserver, const QString& uri);

} // namespace tessaly::core
