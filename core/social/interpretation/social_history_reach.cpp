/*
 * Turns a room's remembered oldest event into a number of events to read, and forgets it once it
 * is no longer stored.
 */
#include "core/social/interpretation/social_history_reach.h"

#include "platform/matrix/matrix_store.h"

#include <algorithm>

namespace tessaly::core {

int SocialHistoryReach::eventsToRead(platform::matrix::MatrixStore& store, const std::string& roomId)
{
    const auto oldest = oldest_.find(roomId);
    if (oldest == oldest_.end())
        return window_;
    const int reached = store.timelineCountFrom(roomId, oldest->second);
    if (reached == 0) {
        // A gap dropped the stored events; paging starts again from the window.
        oldest_.erase(oldest);
        return window_;
    }
    return std::max(window_, reached);
}

void SocialHistoryReach::reachDownTo(platform::matrix::MatrixStore& store, const std::string& roomId,
                                     const std::string& eventId)
{
    // With 620 events read now, an event 580 deep changes nothing, while one 650 deep becomes the
    // new mark.
    if (store.timelineCountFrom(roomId, eventId) > eventsToRead(store, roomId))
        oldest_[roomId] = eventId;
}

} // namespace tessaly::core
