/*
 * Turns a picture address into one that may be loaded from the homeserver, or into an empty string
 * when it is missing or points elsewhere.
 */
#include "features/chat/room_header/room_avatar_url.h"

#include "core/matrix/mxc_uri.h"

namespace tessaly::features::chat {

QString homeserverAvatarUrl(const std::optional<QString>& url, const QUrl& homeserver)
{
    if (!url || homeserver.isEmpty())
        return {};
    const QString text = url->trimmed();
    if (text.startsWith(QStringLiteral("mxc://")))
        return core::homeserverMediaUrl(homeserver, text).value_or(QString());
    const QUrl address(text, QUrl::StrictMode);
    const QString path = address.path();
    // Scheme, host and port must all equal the homeserver's; QUrl reports an unwritten port as -1,
    // so an address with ":443" does not match a homeserver written without a port.
    const bool onHomeserver = address.isValid() && address.scheme() == homeserver.scheme() &&
                              address.host() == homeserver.host() && address.port() == homeserver.port() &&
                              address.userInfo().isEmpty();
    const bool mediaPath = path.startsWith(QStringLiteral("/_matrix/media/")) ||
                           path.startsWith(QStringLiteral("/_matrix/client/v1/media/"));
    return onHomeserver && mediaPath && !path.contains(QStringLiteral("..")) ? text : QString();
}

} // namespace tessaly::features::chat
