#include "core/matrix/loopback_host.h"

#include <QHostAddress>

namespace tessaly::core {

bool isLoopbackHost(const QUrl& url)
{
    const QString host = url.host().toLower();
    if (host == QStringLiteral("localhost"))
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

} // namespace tessaly::core
