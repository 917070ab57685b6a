#pragma once

#include <QString>
#include <QUrl>

namespace tessaly::features::auth {

// Addresses the sign-in screens are configured with, read once from the
// environment so a deployment can point them elsewhere.
class AuthSettings {
public:
    AuthSettings() = delete;

    // The organisation settings' public Matrix homeserver.
    static QUrl publicMatrixHomeserver();
    // The public Matrix homeserver's host name.
    static QString publicMatrixDomain();
    // TESSALY_PUBLIC_WEB_URL, else https://orvex.example: the front end holding /terms/ and /privacy/.
    static QUrl publicWebBase();
};

} // namespace tessaly::features::auth
