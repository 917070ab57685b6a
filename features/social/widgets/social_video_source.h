#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::features::social {

// Where a film of a post or a story is played from. A homeserver film (an
// mxc reference, or a media address of the homeserver read as its mxc) is
// fetched through the media API; only the user's own picked file plays from
// disk. Anything else a peer wrote, a web, "blob:" or "file:" address or a
// path, is never fetched or read.
struct SocialVideoSource {
    enum class Kind { homeserver, localFile, refused };

    Kind kind = Kind::refused;
    QString mxc;
    QString path;
    // The name whose extension the playback copy takes.
    QString fileName;

    // A fragment after "#" is dropped; `homeserver` is the signed-in one.
    static SocialVideoSource resolve(const QString& url, bool localPreview, const std::optional<QUrl>& homeserver);
};

} // namespace tessaly::features::social
