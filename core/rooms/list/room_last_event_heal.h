#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <deque>
#include <functional>

namespace tessaly::core {

// Background repair of rooms whose last event is missing: at most two at a
// time, rooms with unread activity first, each room at most once per 180 s.
class RoomLastEventHeal {
public:
    using Job = std::function<QCoro::Task<void>(QString roomId)>;
    using Clock = std::function<QDateTime()>;

    static constexpr int kMaxRunning = 2;
    static constexpr qint64 kRepeatAfterMs = 180'000;

    explicit RoomLastEventHeal(Job job, Clock clock = &QDateTime::currentDateTime);

    // Queues the room unless it is queued or was asked for less than 180 s ago.
    void schedule(const QString& roomId, bool unread);
    // Forgets the requests and the queue; running heals finish on their own.
    void clear();
    int running() const { return running_; }
    bool isQueued(const QString& roomId) const { return queued_.contains(roomId); }

private:
    void pump();
    QCoro::Task<void> run(QString roomId);

    // Drops the heals not started yet when this goes.
    QObject context_;
    Job job_;
    Clock clock_;
    QHash<QString, QDateTime> requestedAt_;
    QSet<QString> queued_;
    std::deque<QString> queue_;
    int running_ = 0;
};

} // namespace tessaly::core
