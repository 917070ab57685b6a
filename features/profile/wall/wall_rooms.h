#pragma once

#include "core/rooms/list/room_info.h"
#include "platform/matrix/room.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::features::profile {

// One direct room as the friends tab reads it.
struct DirectRoomSource {
    core::RoomInfo info;
    // The room's loaded participants; empty when the room service has no such room.
    std::vector<platform::matrix::RoomMember> participants;
    // The Matrix room's own direct-chat peer.
    std::optional<QString> directPeer;
};

// The own wall's friends: one entry per peer, the first room winning, ids
// that are no full user ids, the own id and assistant bots left out. Each
// entry: userId, name, avatarUrl, roomId, shortId (the id up to its ":")
// and chatPath.
QVariantList friendEntries(const std::vector<DirectRoomSource>& rooms, const QString& currentUserId,
                           const std::function<std::optional<QString>(const QString&)>& cachedAvatarOf);

// The room service's direct rooms, in its order; none without the service.
std::vector<DirectRoomSource> directRoomSources(const QString& currentUserId);

// The joined groups the wall lists: every one on the own wall, else those
// where `viewedUserId` is a joined member. Each entry: roomId, name,
// avatarUrl, memberCount and chatPath.
QVariantList sharedGroupEntries(const std::vector<platform::matrix::Room>& groups, const QString& viewedUserId,
                                bool ownWall, const QString& ownServer);

} // namespace tessaly::features::profile
