#include "features/auth/logic/homeserver_address.h"

#include "platform/http/loopback_host.h"

namespace tessaly::features::auth {

std::optional<QUrl> registrationHomeserverUri(const QString& text)
{
    QString address = text.trimmed();
    if (address.isEmpty())
        return std::nullopt;
    if (!address.contains(QStringLiteral("://")))
        address.prepend(QStringLiteral("https://"));
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString signInHomeserver(const QString& text)
{
    const QString address = text.trimmed();
    if (address.startsWith(QStringLiteral("http")))
        return address;
    // A password never goes in the clear to a host that only looks local.
    const bool local = platform::http::isLoopbackHost(QUrl(QStringLiteral("http://") + address, QUrl::TolerantMode));
    return (local ? QStringLiteral("http://") : QStringLiteral("https://")) + address;
}

QString registerLocation(const QUrl& homeserver)
{
    return QStringLiteral("/register?homeserver=")
        + QString::fromLatin1(QUrl::toPercentEncoding(homeserver.toString(), "!'()*"));
}

} // namespace tessaly::features::auth
