#include "core/rooms/list/room_last_event_heal.h"

#include "core/services/guarded_zone.h"

#include <QTimer>

namespace tessaly::core {

RoomLastEventHeal::RoomLastEventHeal(Job job, Clock clock) : job_(std::move(job)), clock_(std::move(clock)) {}

void RoomLastEventHeal::schedule(const QString& roomId, bool unread)
{
    if (queued_.contains(roomId))
        return;
    const QDateTime now = clock_();
    if (const auto last = requestedAt_.constFind(roomId);
        last != requestedAt_.cend() && last->msecsTo(now) < kRepeatAfterMs)
        return;
    requestedAt_.insert(roomId, now);
    queued_.insert(roomId);
    if (unread)
        queue_.push_front(roomId);
    else
        queue_.push_back(roomId);
    pump();
}

void RoomLastEventHeal::clear()
{
    requestedAt_.clear();
    queued_.clear();
    queue_.clear();
}

void RoomLastEventHeal::pump()
{
    while (running_ < kMaxRunning && !queue_.empty()) {
        QString roomId = queue_.front();
        queue_.pop_front();
        ++running_;
        // Started on the next turn: a heal that ends at once must not re-enter
        // the list build that asked for it, nor pump the whole queue on one stack.
        QTimer::singleShot(0, &context_, [this, roomId] { spawn(run(roomId)); });
    }
}

QCoro::Task<void> RoomLastEventHeal::run(QString roomId)
{
    try {
        co_await job_(roomId);
    } catch (const std::exception&) {
        // The room keeps what it has and may be healed again later.
    }
    --running_;
    queued_.remove(roomId);
    pump();
}

} // namespace tessaly::core
