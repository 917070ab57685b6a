/*
 * Keeps one room's messages, loading flag, error and history flag in step with the room service's
 * stream. The constructor takes the cached list and subscribes; later lists and errors arrive in
 * callbacks that replace the whole state through set(), which tells the observers. When the stream
 * ends, a single-shot timer subscribes again after a growing delay. Each subscribe, refresh and
 * disposal raises the generation number, so callbacks that carry an older one change nothing.
 */
#include "core/rooms/timeline_notifier.h"

#include "core/rooms/matrix_room_service.h"

#include <QPointer>
#include <algorithm>

namespace tessaly::core {
namespace {

constexpr std::chrono::milliseconds kFirstRetry{1000};
constexpr std::chrono::milliseconds kLongestRetry{30000};

} // namespace

std::chrono::milliseconds timelineResubscribeDelay(int retries)
{
    // Past five doublings the cap holds; no shift overflows.
    const int doublings = std::clamp(retries, 0, 5);
    // 0 retries give 1 s, 3 give 8 s; 5 would give 32 s and are cut to 30 s.
    return std::min(kFirstRetry * (1 << doublings), kLongestRetry);
}

TimelineNotifier::TimelineNotifier(const QString& roomId, MatrixRoomService& rooms, RetryDelay retryDelay)
    : rooms_(rooms), roomId_(roomId), retryDelay_(std::move(retryDelay))
{
    state_.messages = rooms_.getCachedMessages(roomId_);
    state_.isLoading = state_.messages.empty();
    // Each subscription holds a lease of its own; this one keeps the timeline retained in the gaps
    // between them.
    lease_ = rooms_.retainRoomTimeline(roomId_);
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, &TimelineNotifier::subscribe);
    subscribe();
}

TimelineNotifier::~TimelineNotifier()
{
    dispose();
}

void TimelineNotifier::set(TimelineState next)
{
    state_ = std::move(next);
    Q_EMIT changed();
}

void TimelineNotifier::subscribe()
{
    if (disposed_ || subscription_)
        return;
    const int generation = ++generation_;
    if (TimelineMessages cached = rooms_.getCachedMessages(roomId_); !cached.empty())
        set({std::move(cached), false, std::nullopt, state_.hasMore});
    const auto current = [this, generation] { return !disposed_ && generation_ == generation; };
    try {
        // A list replayed inside listen() reaches the callback before subscription_ is assigned,
        // which is how the callback tells a replay from a live list.
        auto subscription = rooms_.getTimelineStream(roomId_).listen(
            [this, current](const TimelineMessages& messages) {
                if (!current())
                    return;
                // The cached list replayed while subscribing is no sign the stream works.
                if (subscription_)
                    retries_ = 0;
                set({messages, false, std::nullopt, state_.hasMore});
            },
            [this, current](const QString& error) {
                if (current())
                    set({state_.messages, false, error, state_.hasMore});
            });
        connect(subscription.get(), &TimelineSubscription::ended, this,
                [this, generation] { onEnded(generation); });
        subscription_ = std::move(subscription);
        // Closed before the connection above: the end would go unseen.
        if (!subscription_->isActive())
            onEnded(generation);
    } catch (const std::exception& error) {
        if (!disposed_)
            set({state_.messages, false, QString::fromUtf8(error.what()), state_.hasMore});
    }
}

// Needs subscription_ to be set, which holds for both callers: one runs after the assignment, the
// other through a signal of the stored object.
void TimelineNotifier::onEnded(int generation)
{
    if (disposed_ || generation_ != generation)
        return;
    // Possibly ended from inside the subscription's own signal: it goes once that returns.
    subscription_.release()->deleteLater();
    // The first end waits the delay for 0 retries, the next for 1. subscription_ is empty by now,
    // so the timer's subscribe() gets past its guard.
    retryTimer_.start(retryDelay_(retries_++));
}

void TimelineNotifier::refresh()
{
    if (disposed_)
        return;
    // Raised before the old subscription goes, so its callbacks are already stale. It must be gone
    // before subscribe(), which returns early while one is held.
    ++generation_;
    retryTimer_.stop();
    subscription_.reset();
    set({state_.messages, true, std::nullopt, state_.hasMore});
    subscribe();
}

QCoro::Task<bool> TimelineNotifier::loadOlderMessages()
{
    // The loading flag lets one request run at a time, and also holds back older pages during a
    // first load or refresh.
    if (disposed_ || state_.isLoading || !state_.hasMore)
        co_return false;
    set({state_.messages, true, std::nullopt, state_.hasMore});
    if (!rooms_.canRequestHistory(roomId_)) {
        set({state_.messages, false, std::nullopt, false});
        co_return false;
    }
    // The notifier may be destroyed while the request is awaited. The service reference and the
    // room id therefore live in the coroutine, and members are touched again only after checking
    // self.
    QPointer<TimelineNotifier> self(this);
    MatrixRoomService& rooms = rooms_;
    const QString roomId = roomId_;
    std::exception_ptr failure;
    QString failureText;
    bool asked = false;
    try {
        asked = co_await rooms.loadMoreMessages(roomId);
    } catch (const std::exception& error) {
        // Kept rather than rethrown at once, so that the state shows the error and stops loading
        // before the caller gets the exception.
        failure = std::current_exception();
        failureText = QString::fromUtf8(error.what());
    }
    if (self && !self->disposed_) {
        if (failure)
            set({state_.messages, false, failureText, state_.hasMore});
        else
            set({state_.messages, false, std::nullopt, rooms.canRequestHistory(roomId)});
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return asked;
}

QCoro::Task<void> TimelineNotifier::loadMore()
{
    co_await loadOlderMessages();
}

void TimelineNotifier::dispose()
{
    // The destructor calls this again after an explicit dispose(); the exchange makes the second
    // call do nothing, so the lease is released once.
    if (std::exchange(disposed_, true))
        return;
    ++generation_;
    retryTimer_.stop();
    subscription_.reset();
    rooms_.releaseTimelineLease(roomId_, std::exchange(lease_, {}));
}

} // namespace tessaly::core
