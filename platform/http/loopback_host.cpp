/*
 * Decides on the host of a parsed URL whether it names this machine, and lowers https to http for
 * such hosts.
 */
#include "platform/http/loopback_host.h"

#include <QHostAddress>

namespace tessaly::platform::http {

bool isLoopbackHost(const QUrl& url)
{
    const QString host = url.host().toLower();
    if (host == QStringLiteral("localhost"))
        return true;
    // setAddress takes only literal addresses, so no name is looked up.
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

QUrl reachableAddress(QUrl url)
{
    if (url.scheme() == QStringLiteral("https") && isLoopbackHost(url))
        url.setScheme(QStringLiteral("http"));
    return url;
}

} // namespace tessaly::platform::http
