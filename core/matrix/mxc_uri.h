#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::core {

// An mxc:// URI whose parts may enter a URL path: the server name is host
// labels or a bracketed address with an optional port, the media id is
// letters, digits, "_" and "-", and nothing follows it.
struct MxcUri {
    QString serverName;
    QString mediaId;

    // None for any text that is not exactly such a URI.
    static std::optional<MxcUri> parse(const QString& text);

    // "_matrix/media/<version>/download/<server>/<id>", each part one escaped path segment.
    QString downloadPath(const char* version) const;
};

// The download URL of an mxc:// URI (surrounding white space ignored) on the
// homeserver, resolved against its URL; none for any other text, so an
// address from an event is never fetched.
std::optional<QString> homeserverMediaUrl(const QUrl& homeserver, const std::optional<QString>& uri,
                                          const char* version = "v3");

} // namespace tessaly::core
