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

} // namespace tessaly::core
