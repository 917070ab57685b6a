#pragma once

#include "core/media/media_upload_queue.h"
#include "tests/support/next_signal.h"

#include <chrono>
#include <functional>

namespace tessaly::testing {

using MediaUploadSnapshot = QList<core::MediaUploadJob>;

// True once a snapshot of the queue satisfies the test; false when five
// seconds pass without a snapshot that does.
inline QCoro::Task<bool> queueReaches(core::MediaUploadQueue* queue, std::function<bool(const MediaUploadSnapshot&)> done)
{
    while (!done(queue->snapshot())) {
        // Awaited apart from the test: GCC 12 miscompiles co_await inside a condition.
        const bool emitted = co_await nextEmission(queue, &core::MediaUploadQueue::jobs, std::chrono::seconds(5));
        if (!emitted)
            co_return done(queue->snapshot());
    }
    co_return true;
}

inline std::optional<core::MediaUploadJob> jobIn(const MediaUploadSnapshot& jobs, const QString& id)
{
    for (const core::MediaUploadJob& job : jobs) {
        if (job.id() == id)
            return job;
    }
    return std::nullopt;
}

// Whether the job with that id is in that stage.
inline std::function<bool(const MediaUploadSnapshot&)> jobInStage(QString id, core::MediaUploadStage stage)
{
    return [id, stage](const MediaUploadSnapshot& jobs) {
        const auto job = jobIn(jobs, id);
        return job && job->stage() == stage;
    };
}

} // namespace tessaly::testing
