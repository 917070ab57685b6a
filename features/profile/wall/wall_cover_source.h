#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::features::profile {

// Where the organisation keeps its cover photos.
struct WallCoverSettings {
    // The preset covers' base address; empty: none is trusted.
    QString presetBaseUrl;
    // The cover of a wall that has none; empty: the drawn default cover.
    QString defaultCoverUrl;

    // TESSALY_PROFILE_COVER_PRESET_BASE_URL and TESSALY_PROFILE_DEFAULT_COVER_URL (none by default).
    static WallCoverSettings deployed();
};

// How a cover is drawn and from what.
struct WallCoverSource {
    // "picture": homeserver media (an mxc reference or the homeserver's own
    // media address), "web": an address of the organisation's covers,
    // "file": a file of this device, "none": the drawn default cover.
    QString kind;
    QString source;
    bool operator==(const WallCoverSource&) const = default;
};

// A cover chosen by a peer loads only from the homeserver's media, or from
// the organisation's cover addresses; a local file only on the own wall and
// only while it exists. Anything else is never requested.
WallCoverSource resolveWallCover(const std::optional<QString>& cover, bool ownWall, const WallCoverSettings& settings,
                                 const std::optional<QUrl>& homeserver);

} // namespace tessaly::features::profile
