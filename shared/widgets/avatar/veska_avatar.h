#pragma once

#include "platform/http/http_headers.h"

#include <QColor>
#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::widgets {

// The rules of the round avatar that do not draw: which address a picture
// comes from, when the session's token may go with it, and the placeholder.
struct VeskaAvatar {
    // One Authorization header for a media download or thumbnail address on
    // the homeserver's own origin, none for anything else. Plain http only
    // for a loopback homeserver, so the token never crosses a network in the clear.
    static std::optional<platform::http::HttpHeaders> authHeadersFor(const QString& url,
                                                                     const std::optional<QUrl>& homeserver,
                                                                     const std::optional<QString>& accessToken);
    // The same for the signed-in session; none while it is not ready.
    static std::optional<platform::http::HttpHeaders> sessionAuthHeaders(const QString& url);

    // An mxc reference becomes a download address on the homeserver when
    // signed in (`homeserver`), else on the media server it names. Any other
    // text counts only as a media address of `mediaOrigin` (the homeserver,
    // the configured one before sign-in); anything else gives no picture.
    static std::optional<QString> resolveAvatarUrl(const std::optional<QString>& avatarUrl,
                                                   const std::optional<QUrl>& homeserver, const QUrl& mediaOrigin);
    static std::optional<QString> resolveSessionAvatarUrl(const std::optional<QString>& avatarUrl);
    // The mxc reference a media address of the homeserver's own origin
    // stands for; none for any other address.
    static std::optional<QString> homeserverMediaMxc(const QString& url, const QUrl& homeserver);

    static QString initials(const QString& name);
    static QColor colorFromName(const QString& name);
    // White where it reads on the placeholder's colour, a dark ink on the bright ones.
    static QColor initialsColorOn(const QColor& placeholder);
    // Pixels the picture is decoded at for a diameter of `size` logical pixels.
    static int targetSize(double size, double devicePixelRatio);
};

} // namespace tessaly::widgets
