#pragma once

#include "core/rooms/people/presence/presence_presentation.h"
#include "core/rooms/people/room_members_snapshot_store.h"

#include <functional>
#include <optional>

namespace tessaly::core {

struct RoomOnlineAggregate {
    // None when nobody is online or nothing is known.
    std::optional<int> onlineCount;
    // The count is exact rather than a lower bound.
    bool isExact = false;
    bool operator==(const RoomOnlineAggregate&) const = default;
};

// Counts the snapshot's joined members whose cached presence is online.
RoomOnlineAggregate aggregateRoomOnline(
    const std::optional<RoomMembersSnapshot>& snapshot, std::optional<int> expectedJoinedCount,
    const std::function<std::optional<PresencePresentation>(const QString& userId)>& presenceOf);

} // namespace tessaly::core
