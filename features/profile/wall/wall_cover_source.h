#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::features::profile {

// How a cover is drawn and from what.
struct WallCoverSource {
    // "picture": homeserver media (an mxc reference or the homeserver's own
    // media address), "web": an address below the organisation's cover
    // photos, "file": a file of this device, "none": the default cover.
    QString kind;
    QString source;
    bool operator==(const WallCoverSource&) const = default;
};

// A cover chosen by a peer loads only from the homeserver's media, or from
// below `coverPhotosBase` (the organisation's cover photos); a local file
// only on the own wall and only while it exists. Anything else is never
// requested.
WallCoverSource resolveWallCover(const QString& cover, bool ownWall, const QString& coverPhotosBase,
                                 const std::optional<QUrl>& homeserver);

} // namespace tessaly::features::profile
