#pragma once

#include "core/media/media_upload_queue.h"
#include "tests/support/next_signal.h"

#include <chrono>
#include <functional>

namespace tessaly::testing {

using MediaUploadSnapshot = QList<core::MediaUploadJob>;

// True once a snapshot of the queue satisfies the test; false when the
// ceiling passes without a snapshot that does.
inline QCoro::Task<bool> queueReaches(core::MediaUploadQueue* queue, std::function<bool(const MediaUploadSnapshot&)> done)
{
    return holdsBy(queue, &core::MediaUploadQueue::jobs, [queue, done] { return done(queue->snapshot()); });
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
