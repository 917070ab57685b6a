#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::core {

// A direct-chat peer's name and picture; both none while not (yet) known.
struct DirectPeerProfile {
    std::optional<QString> displayName;
    // A homeserver media URL, made only from an mxc:// URI.
    std::optional<QString> avatarUrl;

    bool hasUsableDisplayName() const;
    bool operator==(const DirectPeerProfile&) const = default;
};

// The profile's name when usable, else the fallback (the room's presented name).
QString directPeerProfileDisplayName(const std::optional<DirectPeerProfile>& profile, const QString& fallback);

// Where the homeserver serves the media of an mxc:// URI; none for any other
// URL, so an address a peer chose is never fetched.
std::optional<QString> homeserverMediaUrl(const QUrl& homeserver, const std::optional<QString>& uri);

} // namespace tessaly::core
