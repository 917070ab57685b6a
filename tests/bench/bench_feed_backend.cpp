/*
 * Wraps the app's feed backend to time its first timeline sync and count merged answers. An answer
 * raises a pending flag; either the holder's next state change or a zero timer lowers it, counts
 * the merge and emits syncMerged. The two waiting coroutines at the end rely on that count and
 * signal.
 */
#include "tests/bench/bench_feed_backend.h"

#include "core/social/feed/feed_notifier.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QTimer>

namespace tessaly::bench {

BenchFeedBackend::BenchFeedBackend() : app_(core::FeedBackend::matrix())
{
    clock_.start();
}

QCoro::Task<core::MatrixSocialTimelineData> BenchFeedBackend::syncTimeline(bool deepHistory)
{
    // The holder, and with it this backend, may end while the service answers; the answer then
    // lands here all the same.
    const std::shared_ptr<BenchFeedBackend> kept = shared_from_this();
    // Decided before the wait, so a later sync that answers sooner cannot record its time as the
    // first one's.
    const bool first = firstAskedMs_ < 0;
    if (first)
        firstAskedMs_ = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    core::MatrixSocialTimelineData data = co_await app_->syncTimeline(deepHistory);
    if (first)
        firstAnsweredMs_ = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    answerPending_ = true;
    // Runs once the holder, resumed with the answer, has merged it and returned to the event loop.
    QTimer::singleShot(0, this, [this] {
        if (answerPending_)
            merged();
    });
    co_return data;
}

bool BenchFeedBackend::stateChanged()
{
    if (!answerPending_)
        return false;
    merged();
    return true;
}

void BenchFeedBackend::merged()
{
    // Lowered before the signal goes out, so that neither the timer nor a slot calling
    // stateChanged counts this answer twice.
    answerPending_ = false;
    ++mergedSyncs_;
    Q_EMIT syncMerged();
}

BenchFeedBackend& installBenchFeed(platform::ProviderContainer& providers,
                                   const std::function<void(core::FeedNotifier&)>& watch)
{
    auto backend = std::make_shared<BenchFeedBackend>();
    BenchFeedBackend& seen = *backend;
    auto holder = std::make_unique<core::FeedNotifier>(std::move(backend));
    // Attached before start, so changes made during the start are seen as well.
    if (watch)
        watch(*holder);
    holder->start();
    providers.override(core::feedProvider, std::move(holder));
    return seen;
}

QCoro::Task<bool> firstSyncMerged(BenchFeedBackend& backend)
{
    using namespace std::chrono_literals;
    // A merge that has already happened will not signal again, so the count is checked first;
    // checking it afterwards tells a merge from a timeout.
    if (backend.mergedSyncs() == 0)
        co_await qCoro(&backend, &BenchFeedBackend::syncMerged, 120s);
    co_return backend.mergedSyncs() > 0;
}

QCoro::Task<void> feedSettled(BenchFeedBackend& backend, const bool& cachesRestored)
{
    using namespace std::chrono_literals;
    // 60 quiet rounds of 50 ms make the 3 s, and 2400 rounds the two minutes. A merge resets quiet
    // to 0.
    for (int quiet = 0, merged = backend.mergedSyncs(), i = 0; i < 2400 && (!cachesRestored || quiet < 60); ++i) {
        co_await QCoro::sleepFor(50ms);
        quiet = backend.mergedSyncs() == merged ? quiet + 1 : 0;
        merged = backend.mergedSyncs();
    }
}

} // namespace tessaly::bench
