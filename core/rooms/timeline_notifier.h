#pragma once

#include "core/rooms/timeline_stream.h"
#include "platform/state/observable.h"

#include <QCoroTask>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::core {

class MatrixRoomService;

struct TimelineState {
    // As the room service emits them: newest first.
    TimelineMessages messages;
    // A first load, a refresh or an older page is running.
    bool isLoading = false;
    std::optional<QString> error;
    // Older history can still be requested.
    bool hasMore = true;
};

// How long to wait before re-subscribing after `retries` attempts since the
// last list: 1 s, doubling, at most 30 s.
std::chrono::milliseconds timelineResubscribeDelay(int retries);

// One room's timeline for the views: the cached messages at once, then the
// room's stream, subscribed again whenever it ends; older pages on request.
// Keeps the room's timeline retained while it lives.
class TimelineNotifier : public platform::Observable {
    Q_OBJECT
public:
    using RetryDelay = std::function<std::chrono::milliseconds(int retries)>;

    TimelineNotifier(const QString& roomId, MatrixRoomService& rooms,
                     RetryDelay retryDelay = timelineResubscribeDelay);
    ~TimelineNotifier() override;

    const TimelineState& state() const { return state_; }
    // Drops the subscription and subscribes anew.
    void refresh();
    // False when nothing was asked of the server; errors reach the caller too.
    QCoro::Task<bool> loadOlderMessages();
    QCoro::Task<void> loadMore();
    // Lets the room's timeline go; nothing changes afterwards.
    void dispose();

private:
    void subscribe();
    void onEnded(int generation);
    void set(TimelineState next);

    MatrixRoomService& rooms_;
    QString roomId_;
    RetryDelay retryDelay_;
    TimelineState state_;
    std::unique_ptr<TimelineSubscription> subscription_;
    // Callbacks of a replaced subscription compare it and do nothing.
    int generation_ = 0;
    // Since the last list the stream delivered.
    int retries_ = 0;
    QTimer retryTimer_;
    TimelineLease lease_;
    bool disposed_ = false;
};

} // namespace tessaly::core
