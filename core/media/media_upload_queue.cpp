/*
 * Runs an account's uploads through one drain loop, which takes the first runnable job, uploads
 * its bytes, sends the room message and goes on to the next. The public calls change the same job
 * list between the loop's awaits, so the steps look jobs up again by id and ask stillRunnable()
 * before acting on a result. Changes go to memory and a snapshot first, then to the journal.
 * Disposal stops the loop, waits for it and for the open calls, and only then clears the shared
 * state.
 */
#include "core/media/media_upload_queue.h"

#include "core/media/media_upload_errors.h"
#include "core/media/media_upload_journal.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/shared_completion.h"
#include "core/utils/with_timeout.h"
#include "platform/http/http_error.h"

#include <utility>

namespace tessaly::core {
namespace {

using Rejection = MediaUploadJournalRejection;
using Stage = MediaUploadStage;
using Reason = MediaUploadFailureReason;

// A rejection brings its own reason and a timeout counts as network. An HttpError that is not a
// timeout leaves its handler without returning and ends as unknown, like any other error.
MediaUploadFailure failureOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const MediaUploadRejection& rejection) {
        return rejection.failure();
    } catch (const TimeoutError&) {
        return {Reason::network, std::nullopt};
    } catch (const platform::http::HttpError& http) {
        if (http.kind() == platform::http::HttpError::Kind::TimedOut)
            return {Reason::network, std::nullopt};
    } catch (...) {
    }
    return {Reason::unknown, std::nullopt};
}

// Another attempt cannot mend these: the bytes are gone or the server refuses them.
bool isRetryable(Reason reason)
{
    return reason != Reason::tooLarge && reason != Reason::unsupportedType && reason != Reason::sourceUnavailable;
}

} // namespace

MediaUploadQueue::MediaUploadQueue(MediaUploadJournal& journal, UploadFunction upload, SendFunction send,
                                   QString userId, QObject* parent)
    : QObject(parent), journal_(journal), upload_(std::move(upload)), send_(std::move(send)),
      userId_(std::move(userId))
{
}

std::optional<qsizetype> MediaUploadQueue::indexOf(const QString& jobId) const
{
    for (qsizetype i = 0; i < jobs_.size(); ++i) {
        if (jobs_.at(i).id() == jobId)
            return i;
    }
    return std::nullopt;
}

std::optional<MediaUploadJob> MediaUploadQueue::find(const QString& jobId) const
{
    const std::optional<qsizetype> index = indexOf(jobId);
    return index ? std::optional<MediaUploadJob>(jobs_.at(*index)) : std::nullopt;
}

void MediaUploadQueue::replace(const MediaUploadJob& job)
{
    if (const std::optional<qsizetype> index = indexOf(job.id()))
        jobs_[*index] = job;
}

bool MediaUploadQueue::stillRunnable(const QString& jobId) const
{
    // Asked again after an await, because cancel() or dispose() may have run meanwhile. A true
    // answer holds only until the next await.
    return !disposed_ && !canceledIds_.contains(jobId) && indexOf(jobId).has_value();
}

MediaUploadQueue::Operation::Operation(MediaUploadQueue& queue)
    : queue_(queue)
{
    ++queue_.operations_;
}

// Declared first in each call, so it is let go last: dispose() may resume,
// and the queue be deleted, from inside this destructor.
MediaUploadQueue::Operation::~Operation()
{
    // The pointer is taken out of the queue before complete() runs, because nothing of the queue
    // may be touched once dispose() has resumed.
    if (--queue_.operations_ == 0 && queue_.operationsDone_)
        std::exchange(queue_.operationsDone_, nullptr)->complete();
}

void MediaUploadQueue::trimTerminalJobs()
{
    qsizetype terminal = std::count_if(jobs_.cbegin(), jobs_.cend(), [](const auto& job) { return job.isTerminal(); });
    // Erases from the front, so the terminal jobs earliest in the list go first: with 23 of them
    // the first 3 are dropped. Indexes into jobs_ taken before a snapshot may be stale after it.
    for (auto it = jobs_.begin(); terminal > keptTerminalJobs && it != jobs_.end();) {
        if (it->isTerminal()) {
            it = jobs_.erase(it);
            --terminal;
        } else {
            ++it;
        }
    }
}

void MediaUploadQueue::emitSnapshot()
{
    if (disposed_ || closed_)
        return;
    trimTerminalJobs();
    Q_EMIT jobs(jobs_);
}

void MediaUploadQueue::schedule()
{
    // At most one drain runs at a time. A running one needs no second start, since it searches the
    // list afresh on each turn and finds jobs added meanwhile.
    if (disposed_ || (drain_ && !drain_->isDone()))
        return;
    // Set before the drain starts, because drain() takes its own copy of it as its first step.
    drain_ = std::make_shared<SharedCompletion>();
    spawn(drain());
}

QCoro::Task<void> MediaUploadQueue::drain()
{
    const std::shared_ptr<SharedCompletion> done = drain_;
    std::exception_ptr error;
    while (!disposed_ && !error) {
        // Jobs in the sending stage are picked too, so one restored after its upload still gets
        // its message sent. A failed job is passed over until retry() changes its stage, and a
        // held one does not block those behind it.
        const auto next = std::find_if(jobs_.cbegin(), jobs_.cend(), [this](const MediaUploadJob& job) {
            return (job.stage() == Stage::queued || job.stage() == Stage::sending) && !(hold_ && hold_(job));
        });
        if (next == jobs_.cend())
            break;
        // Copied, because the iterator does not survive changes to the list during the await.
        const QString jobId = next->id();
        try {
            co_await run(jobId);
        } catch (...) {
            error = std::current_exception();
        }
    }
    // Completed on the error path too, or dispose() would wait forever. From here on only locals
    // are used, since a resumed dispose() may be followed by the queue's deletion.
    done->complete();
    if (error)
        reportZoneError(error);
}

QCoro::Task<MediaUploadJournalRejection> MediaUploadQueue::enqueue(MediaUploadJob job, QByteArray bytes)
{
    const Operation operation(*this);
    if (disposed_)
        co_return Rejection::queueClosed;
    // Checked before anything is recorded, so a mismatch leaves no trace in the journal or the
    // list.
    if (bytes.size() != job.sizeBytes())
        throw ArgumentError(QStringLiteral("job.sizeBytes"),
                            QStringLiteral("Không khớp số byte thật (") + QString::number(bytes.size())
                                + QStringLiteral(") của công việc ") + job.id(),
                            job.sizeBytes());
    const QString jobId = job.id();
    const Rejection recorded = co_await journal_.upsert(job, userId_);
    // An unavailable journal does not stop the upload, which then lives in memory only. Other
    // rejections go back to the caller with nothing queued.
    if (recorded != Rejection::none && recorded != Rejection::unavailable)
        co_return recorded;
    // Disposed during the await: the row just written is removed, since the caller is told that
    // the job was not taken.
    if (disposed_) {
        co_await journal_.remove(jobId, userId_);
        co_return Rejection::queueClosed;
    }
    const Rejection stored = co_await journal_.writeBytes(jobId, bytes, userId_);
    if (disposed_) {
        co_await journal_.remove(jobId, userId_);
        co_return Rejection::queueClosed;
    }
    if (stored != Rejection::none && stored != Rejection::unavailable) {
        co_await journal_.remove(jobId, userId_);
        co_return stored;
    }
    // The only copy of the bytes when the journal could not store them; runSteps() falls back to
    // it.
    if (stored == Rejection::unavailable)
        memoryBytes_.insert(jobId, bytes);
    jobs_.append(job);
    emitSnapshot();
    schedule();
    // Here unavailable means that the job is queued but not fully journalled, so the caller must
    // not take it for a refusal.
    co_return recorded == Rejection::unavailable || stored == Rejection::unavailable ? Rejection::unavailable
                                                                                     : Rejection::none;
}

QCoro::Task<void> MediaUploadQueue::run(QString jobId)
{
    if (canceledIds_.contains(jobId)) {
        co_await settleCanceled(jobId);
        co_return;
    }
    // Carried out of the handler, because C++ does not allow co_await inside a catch block.
    std::exception_ptr error;
    try {
        co_await runSteps(jobId);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        co_return;
    if (canceledIds_.contains(jobId) || disposed_)
        co_await settleCanceled(jobId);
    else
        co_await failJob(jobId, failureOf(error));
}

QCoro::Task<void> MediaUploadQueue::runSteps(QString jobId)
{
    const std::optional<MediaUploadJob> job = find(jobId);
    if (!job)
        co_return;
    QString uri;
    // With a URI the bytes are already uploaded, so only the message is left to send. A sending
    // job without one starts again from its bytes.
    if (job->stage() == Stage::sending && job->uploadedUri() && !job->uploadedUri()->isEmpty()) {
        uri = *job->uploadedUri();
    } else {
        std::optional<QByteArray> bytes = co_await journal_.readBytes(jobId, userId_);
        if (!bytes && memoryBytes_.contains(jobId))
            bytes = memoryBytes_.value(jobId);
        if (!stillRunnable(jobId))
            co_return;
        if (!bytes) {
            const MediaUploadFailure expired{Reason::sourceUnavailable, QStringLiteral("Tệp đã hết hạn, hãy chọn lại")};
            co_await failJob(jobId, expired);
            co_return;
        }
        // find() cannot come back empty here: stillRunnable() has just seen the job and nothing
        // was awaited since.
        const MediaUploadJob uploading = find(jobId)->startUploading();
        const bool uploadable = co_await updateJob(uploading);
        if (!uploadable)
            co_return;
        const MediaUploadProgressCallback progress = [this, jobId](const MediaUploadProgress& reported) {
            reportProgress(jobId, reported);
        };
        uri = co_await upload_(uploading, *bytes, progress);
        // A job canceled during its upload ends canceled; the upload's result is dropped.
        if (!stillRunnable(jobId)) {
            co_await settleCanceled(jobId);
            co_return;
        }
        // The URI is recorded with the job before the message goes out, so a job resumed at this
        // stage skips the upload.
        const MediaUploadJob sending = find(jobId)->startSending(uri);
        const bool sendable = co_await updateJob(sending);
        if (!sendable)
            co_return;
    }
    if (!stillRunnable(jobId)) {
        co_await settleCanceled(jobId);
        co_return;
    }
    const MediaUploadJob toSend = *find(jobId);
    // Set with no await since the last stillRunnable() check, so a cancel lands either before that
    // check or is refused by cancel() while the message is under way.
    sendingId_ = jobId;
    QString eventId;
    std::exception_ptr sendError;
    try {
        eventId = co_await send_(toSend, uri);
    } catch (...) {
        sendError = std::current_exception();
    }
    // Reset before the rethrow, otherwise a job whose send failed could not be canceled
    // afterwards.
    sendingId_.reset();
    if (sendError)
        std::rethrow_exception(sendError);
    if (const std::optional<MediaUploadJob> current = find(jobId))
        replace(current->markSent(eventId));
    // The bytes and the journal row go only after the send succeeded; until then a further attempt
    // may need them.
    memoryBytes_.remove(jobId);
    emitSnapshot();
    co_await journal_.remove(jobId, userId_);
}

void MediaUploadQueue::reportProgress(const QString& jobId, const MediaUploadProgress& progress)
{
    // A report may come after the job was canceled or moved on, and must not touch its new stage.
    // Progress is shown but not journalled.
    const std::optional<qsizetype> index = indexOf(jobId);
    if (!index || jobs_.at(*index).stage() != Stage::uploading)
        return;
    jobs_[*index] = jobs_.at(*index).withProgress(progress);
    emitSnapshot();
}

// Answers false when the job was canceled or the queue disposed, before or during the journal
// write. The job is settled by then and the caller must stop.
QCoro::Task<bool> MediaUploadQueue::updateJob(MediaUploadJob job)
{
    const QString jobId = job.id();
    if (!stillRunnable(jobId)) {
        co_await settleCanceled(jobId);
        co_return false;
    }
    replace(job);
    emitSnapshot();
    // Not checked: without the journal the job goes on from memory.
    co_await journal_.upsert(job, userId_);
    // Settled again after a cancel during the write, because the upsert may have put back the row
    // that cancel() removed.
    if (!stillRunnable(jobId)) {
        co_await settleCanceled(jobId);
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> MediaUploadQueue::failJob(QString jobId, MediaUploadFailure failure)
{
    if (canceledIds_.contains(jobId) || disposed_) {
        co_await settleCanceled(jobId);
        co_return;
    }
    const std::optional<MediaUploadJob> job = find(jobId);
    // A job that has already ended or failed keeps its first outcome.
    if (!job || job->isTerminal() || job->stage() == Stage::failed)
        co_return;
    const MediaUploadJob failed = job->markFailed(failure);
    replace(failed);
    emitSnapshot();
    // Unlike a cancel, a failure leaves memoryBytes_ alone, so a retry still finds bytes that the
    // journal could not hold.
    co_await journal_.upsert(failed, userId_);
    if (canceledIds_.contains(jobId)) {
        co_await settleCanceled(jobId);
        co_return;
    }
    // job is the copy from before markFailed(), so the line names the stage that broke, such as
    // uploading.
    debugConsole(QStringLiteral("⚠️ [MediaUploadQueue] ") + jobId + QStringLiteral(" hỏng ở ") + nameOf(job->stage())
                 + QStringLiteral(": ") + nameOf(failure.reason));
}

// May run twice for one job, from cancel() and from the drain that notices it. The second run
// publishes nothing new and only repeats the removals.
QCoro::Task<void> MediaUploadQueue::settleCanceled(QString jobId)
{
    if (const std::optional<MediaUploadJob> job = find(jobId); job && !job->isTerminal()) {
        replace(job->cancel());
        emitSnapshot();
    }
    memoryBytes_.remove(jobId);
    co_await journal_.remove(jobId, userId_);
}

QCoro::Task<void> MediaUploadQueue::cancel(QString jobId)
{
    const Operation operation(*this);
    const std::optional<MediaUploadJob> job = find(jobId);
    // The room message, once on its way, cannot be called back.
    if (disposed_ || !job || job->isTerminal() || sendingId_ == jobId)
        co_return;
    // Marked before the first await. A running upload is not interrupted; the drain sees the mark
    // when the upload returns and drops its result.
    canceledIds_.insert(jobId);
    replace(job->cancel());
    emitSnapshot();
    co_await settleCanceled(jobId);
}

QCoro::Task<void> MediaUploadQueue::retry(QString jobId)
{
    const Operation operation(*this);
    const std::optional<MediaUploadJob> job = find(jobId);
    if (disposed_ || !job || job->stage() != Stage::failed || !job->failure() || !isRetryable(job->failure()->reason))
        co_return;
    canceledIds_.remove(jobId);
    co_await updateJob(job->retry());
    // Scheduled whatever updateJob() answered: a job canceled meanwhile is no longer queued, and
    // the drain passes over it.
    if (!disposed_)
        schedule();
}

QCoro::Task<void> MediaUploadQueue::restore()
{
    const Operation operation(*this);
    if (disposed_)
        co_return;
    restoring_ = true;
    const QList<MediaUploadJob> loaded = co_await journal_.loadResumable(userId_);
    restoring_ = false;
    if (disposed_)
        co_return;
    for (const MediaUploadJob& job : loaded) {
        // A job enqueued while the journal was being read can be in both places; the one in memory
        // is further along and stays.
        if (!indexOf(job.id()))
            jobs_.append(job);
    }
    emitSnapshot();
    schedule();
}

QCoro::Task<void> MediaUploadQueue::dispose()
{
    if (disposed_)
        co_return;
    // Set before any wait, so the drain stops after its current job and calls resuming from the
    // journal see it.
    disposed_ = true;
    if (drain_ && !drain_->isDone())
        co_await SharedCompletion::wait(drain_);
    // The drain is not counted in operations_, hence the separate wait above. The count is tested
    // again after each wake-up, as another call may have started by then.
    while (operations_ > 0) {
        operationsDone_ = std::make_shared<SharedCompletion>();
        co_await SharedCompletion::wait(operationsDone_);
    }
    jobs_.clear();
    canceledIds_.clear();
    memoryBytes_.clear();
    sendingId_.reset();
    closed_ = true;
    Q_EMIT closed();
}

} // namespace tessaly::core
