/*
 * Carries a room's message lists and errors from its controller to single listeners. listen()
 * makes a subscription that takes a lease, replays the cached list and only then connects to the
 * controller's signals. Closing the controller gives the lease back and emits ended(); destroying
 * the subscription gives it back silently.
 */
#include "core/rooms/timeline_stream.h"

#include "core/rooms/matrix_room_service.h"

namespace tessaly::core {

void TimelineController::add(const TimelineMessages& list)
{
    if (!closed_)
        Q_EMIT messages(list);
}

void TimelineController::addError(const QString& error)
{
    if (!closed_)
        Q_EMIT failed(error);
}

void TimelineController::close()
{
    // Set before the signal, so a slot that calls close() or add() again emits nothing.
    if (std::exchange(closed_, true))
        return;
    Q_EMIT closed();
}

TimelineSubscription::TimelineSubscription(MatrixRoomService& rooms, QString roomId,
                                           const std::shared_ptr<TimelineController>& controller, Listener onMessages,
                                           ErrorListener onError)
    : rooms_(rooms), roomId_(std::move(roomId)), controller_(controller.get()), onMessages_(std::move(onMessages))
{
    // No lease is taken and ended() is not emitted, so the caller has to ask isActive() after
    // listen().
    if (controller->isClosed())
        return;
    lease_ = rooms_.retainRoomTimeline(roomId_);
    if (const TimelineMessages cached = rooms_.getCachedMessages(roomId_); !cached.empty())
        deliver(cached);
    connect(controller.get(), &TimelineController::messages, this, &TimelineSubscription::deliver);
    if (onError)
        connect(controller.get(), &TimelineController::failed, this, std::move(onError));
    connect(controller.get(), &TimelineController::closed, this, &TimelineSubscription::onClosed);
}

TimelineSubscription::~TimelineSubscription()
{
    end();
}

void TimelineSubscription::deliver(const TimelineMessages& messages)
{
    // The listener may end this subscription from inside its call.
    QPointer<TimelineSubscription> self(this);
    // A copy, because destroying the subscription from inside the call would also destroy the
    // stored function while it runs.
    const Listener listener = onMessages_;
    listener(messages);
    if (self)
        Q_EMIT delivered();
}

void TimelineSubscription::end()
{
    // Both onClosed() and the destructor come here; an empty lease marks the work as done, so it
    // is released once.
    if (!isActive())
        return;
    if (controller_)
        disconnect(controller_, nullptr, this, nullptr);
    rooms_.releaseTimelineLease(roomId_, std::exchange(lease_, {}));
}

void TimelineSubscription::onClosed()
{
    // First, so that slots of ended() already see the subscription as inactive.
    end();
    Q_EMIT ended();
}

std::unique_ptr<TimelineSubscription> TimelineStream::listen(TimelineSubscription::Listener onMessages,
                                                             TimelineSubscription::ErrorListener onError) const
{
    return std::make_unique<TimelineSubscription>(*rooms_, roomId_, controller_, std::move(onMessages),
                                                  std::move(onError));
}

} // namespace tessaly::core
