#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::features::auth {

// The homeserver a registration check asks: the trimmed text, with
// "https://" in front when no scheme is typed; none for a blank text or one
// that does not parse. Scheme, port and path stay as typed; the host may be empty.
std::optional<QUrl> registrationHomeserverUri(const QString& text);

// The address a password sign-in goes to: a trimmed text that starts with
// "http" as typed; otherwise plain http for this machine only, https for
// every other host.
QString signInHomeserver(const QString& text);

// The "/register" location that opens the registration screen on a homeserver.
QString registerLocation(const QUrl& homeserver);

} // namespace tessaly::features::auth
