#include "tests/bench/bench_feed_backend.h"

#include <QTimer>

namespace tessaly::bench {

BenchFeedBackend::BenchFeedBackend() : app_(core::FeedBackend::matrix()) {}

QCoro::Task<core::MatrixSocialTimelineData> BenchFeedBackend::syncTimeline(bool deepHistory)
{
    core::MatrixSocialTimelineData data = co_await app_->syncTimeline(deepHistory);
    // Runs once the holder, resumed with the answer, has merged it and returned to the event loop.
    QTimer::singleShot(0, this, [this] {
        ++mergedSyncs_;
        Q_EMIT syncMerged();
    });
    co_return data;
}

} // namespace tessaly::bench
