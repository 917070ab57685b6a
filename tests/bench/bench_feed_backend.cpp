#include "tests/bench/bench_feed_backend.h"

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
    answerPending_ = false;
    ++mergedSyncs_;
    Q_EMIT syncMerged();
}

} // namespace tessaly::bench
