#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::features::chat {

// A picture address the room screen may load: a download address on the
// homeserver's own media API, or an mxc:// URI made into one. Anything
// else, such as an address a member put in their state, gives "".
QString homeserverAvatarUrl(const std::optional<QString>& url, const QUrl& homeserver);

} // namespace tessaly::features::chat
