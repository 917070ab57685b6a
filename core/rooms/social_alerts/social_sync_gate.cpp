/*
 * Filters each sync's joined-room timelines down to events that may alert. The first sync with
 * joined rooms only fills the memory of seen ids, so those events stay quiet if a later sync
 * repeats them while they are remembered.
 */
#include "core/rooms/social_alerts/social_sync_gate.h"

namespace tessaly::core {

std::vector<SocialSyncGate::Candidate> SocialSyncGate::admit(const platform::matrix::SyncChanges& changes,
                                                             const QString& ownUserId)
{
    std::vector<Candidate> admitted;
    bool joinedRooms = false;
    for (const auto& room : changes.rooms) {
        if (room.membership != "join")
            continue;
        joinedRooms = true;
        for (const platform::matrix::StoredEvent& event : room.timeline) {
            const QString eventId = QString::fromStdString(event.eventId);
            if (!initialSyncHandled_) {
                seen_.remember(eventId);
                continue;
            }
            if (QString::fromStdString(event.sender) == ownUserId)
                continue;
            // An event sent exactly at the limit is still too old.
            if (event.originServerTs <= limitMs_) {
                seen_.remember(eventId);
                continue;
            }
            if (seen_.remember(eventId))
                admitted.push_back({QString::fromStdString(room.roomId), event});
        }
    }
    // Set only after the loop, so every room of the first sync is absorbed; a sync without joined
    // rooms does not use up that pass.
    if (joinedRooms)
        initialSyncHandled_ = true;
    return admitted;
}

void SocialSyncGate::reset()
{
    initialSyncHandled_ = false;
    seen_.clear();
}

} // namespace tessaly::core
