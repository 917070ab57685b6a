/*
 * Counts the online members of a room from a snapshot and a presence lookup, and tells whether
 * that number can be taken as exact. Without a snapshot the result is no count and not exact.
 */
#include "core/rooms/people/room_online_aggregate.h"

namespace tessaly::core {

RoomOnlineAggregate aggregateRoomOnline(
    const std::optional<RoomMembersSnapshot>& snapshot, std::optional<int> expectedJoinedCount,
    const std::function<std::optional<PresencePresentation>(const QString& userId)>& presenceOf)
{
    if (!snapshot)
        return {};
    int online = 0;
    bool known = true;
    for (const QString& userId : snapshot->joinedUserIds) {
        const auto presence = presenceOf(userId);
        // One member without a usable presence makes the count a lower bound: online, offline and
        // none give 1, not exact.
        if (!presence || presence->kind == PresenceKind::unknown || presence->kind == PresenceKind::membershipOverride)
            known = false;
        else if (presence->kind == PresenceKind::online)
            ++online;
    }
    // A complete snapshot with 3 joined members is still not exact when 5 are expected. Without an
    // expected count that test is passed.
    const bool exact = known && snapshot->isComplete
                       && (!expectedJoinedCount || *expectedJoinedCount == snapshot->joinedCount);
    // Zero becomes none, so a room known to have nobody online gives none with isExact true.
    return {online > 0 ? std::optional(online) : std::nullopt, exact};
}

} // namespace tessaly::core
