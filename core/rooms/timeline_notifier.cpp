#include "core/rooms/timeline_notifier.h"

#include "core/rooms/matrix_room_service.h"

namespace tessaly::core {

TimelineNotifier::TimelineNotifier(const QString& roomId, MatrixRoomService& rooms) : rooms_(rooms), roomId_(roomId)
{
    subscription_ = rooms_.getTimelineStream(roomId_).listen([this](const TimelineMessages&) { follow(); });
    if (const auto* open = rooms_.openTimeline(roomId_))
        state_.messages = open->items();
}

void TimelineNotifier::follow()
{
    if (const auto* open = rooms_.openTimeline(roomId_))
        state_.messages = open->items();
    Q_EMIT changed();
}

void TimelineNotifier::dispose()
{
    subscription_.reset();
}

} // namespace tessaly::core
