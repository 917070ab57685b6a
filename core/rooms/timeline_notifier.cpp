#include "core/rooms/timeline_notifier.h"

#include "core/rooms/matrix_room_service.h"

namespace tessaly::core {

TimelineNotifier::TimelineNotifier(const QString& roomId, MatrixRoomService& rooms)
    : lease_(rooms.retainRoomTimeline(roomId))
{
    if (!lease_)
        return;
    state_.messages = lease_->items();
    connect(lease_.get(), &platform::matrix::Timeline::changed, this, &TimelineNotifier::follow);
    // A timeline another holder opened keeps its items, local echoes included.
    if (state_.messages.empty())
        lease_->load(pageSize);
}

void TimelineNotifier::follow()
{
    state_.messages = lease_->items();
    Q_EMIT changed();
}

void TimelineNotifier::dispose()
{
    if (lease_)
        disconnect(lease_.get(), nullptr, this, nullptr);
    lease_.reset();
}

} // namespace tessaly::core
