/*
 * Serves event positions from a per-room cache that is rebuilt when it no longer matches the
 * events; the returned reference holds only until that cache next changes.
 */
#include "core/rooms/matrix_room_service.h"

namespace tessaly::core {

const QHash<QString, int>& MatrixRoomService::eventPositionsFor(const QString& roomId,
                                                               const std::vector<platform::matrix::TimelineItem>& events)
{
    auto cached = eventPositions_.find(roomId);
    if (cached == eventPositions_.end())
        cached = eventPositions_.insert(roomId, EventPositionCache(events));
    else if (!cached->matches(events))
        *cached = EventPositionCache(events);
    return cached->positions();
}

} // namespace tessaly::core
