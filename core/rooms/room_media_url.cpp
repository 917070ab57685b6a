/*
 * Rewrites a media URI into a download path below the homeserver, keeping the homeserver's scheme
 * and host.
 */
#include "core/rooms/room_media_url.h"

#include <QRegularExpression>

namespace tessaly::core {

std::optional<QString> homeserverMediaUrl(const QUrl& homeserver, const QString& uri)
{
    static const QRegularExpression mxc(QStringLiteral("^mxc://([A-Za-z0-9.\\-]+(?::[0-9]{1,5})?)/([A-Za-z0-9_\\-]+)$"));
    const auto match = mxc.match(uri.trimmed());
    if (!homeserver.isValid() || homeserver.isRelative() || !match.hasMatch())
        return std::nullopt;
    QUrl base = homeserver;
    // resolved() replaces whatever follows the last slash, so a base path "/hs" without this step
    // would lose "hs".
    if (!base.path().endsWith('/'))
        base.setPath(base.path() + '/');
    const QString reference = QStringLiteral("_matrix/media/v3/download/") + match.captured(1) + '/' + match.captured(2);
    return base.resolved(QUrl(reference)).toString();
}

} // namespace tessaly::core
