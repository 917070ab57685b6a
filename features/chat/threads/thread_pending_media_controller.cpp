/*
 * Mirrors the part of the account's upload queue that belongs to one thread. attach() takes the
 * queue's snapshot and then follows its signals; each job list passes through applySnapshot(),
 * which updates the pending messages and drops previews no longer needed. enqueue(), cancel() and
 * retry() look the queue up afresh through queueOf_, as it can change with the session. After
 * dispose() the controller ignores further calls that would change its state.
 */
#include "features/chat/threads/thread_pending_media_controller.h"

#include "core/media/media_upload_queue.h"

#include <QPointer>
#include <algorithm>
#include <chrono>

namespace tessaly::features::chat {

using core::MediaUploadJob;
using core::MediaUploadJournalRejection;
using core::MediaUploadQueue;
using core::PendingMediaMessage;
using Rejection = MediaUploadJournalRejection;

ThreadPendingMediaController::ThreadPendingMediaController(IsSessionCurrent isSessionCurrent, QueueOf queueOf,
                                                           QString roomId, QString threadRootId, QObject* parent)
    : QObject(parent),
      isSessionCurrent_(std::move(isSessionCurrent)),
      queueOf_(std::move(queueOf)),
      roomId_(std::move(roomId)),
      threadRootId_(std::move(threadRootId))
{
}

ThreadPendingMediaController::~ThreadPendingMediaController()
{
    dispose();
}

// Only the stored connections are cut, so other connections to this object stay.
void ThreadPendingMediaController::unbind()
{
    for (const QMetaObject::Connection& connection : subscription_)
        disconnect(connection);
    subscription_.clear();
}

void ThreadPendingMediaController::attach()
{
    if (disposed_)
        return;
    // Without this a second attach() would connect again and handle each signal twice.
    unbind();
    MediaUploadQueue* queue = queueOf_();
    if (!queue) {
        boundUserId_.reset();
        // An empty job list clears the pending messages, and with them the previews.
        applySnapshot({});
        return;
    }
    boundUserId_ = queue->userId();
    applySnapshot(queue->snapshot());
    subscription_.push_back(connect(queue, &MediaUploadQueue::jobs, this, &ThreadPendingMediaController::applySnapshot));
    subscription_.push_back(connect(queue, &MediaUploadQueue::closed, this, &ThreadPendingMediaController::onQueueEnded));
    // A queue may be deleted without closing first, so both signals lead to the same handler. By
    // the time of destroyed() only the QObject part is left, so the handler must not use the
    // queue.
    subscription_.push_back(connect(queue, &QObject::destroyed, this, &ThreadPendingMediaController::onQueueEnded));
}

void ThreadPendingMediaController::onQueueEnded()
{
    // Done first, so that a queue which closes and is then destroyed does not run this twice.
    unbind();
    if (disposed_)
        return;
    boundUserId_.reset();
    previewBytes_.clear();
    applySnapshot({});
}

bool ThreadPendingMediaController::isBoundToCurrentQueue() const
{
    const MediaUploadQueue* queue = queueOf_();
    // onQueueEnded() resets the bound id, so this is false after the queue ended until attach()
    // binds again.
    return queue && boundUserId_ && queue->userId() == *boundUserId_;
}

void ThreadPendingMediaController::applySnapshot(const QList<MediaUploadJob>& jobs)
{
    if (disposed_)
        return;
    std::vector<PendingMediaMessage> projected = PendingMediaMessage::project(jobs, roomId_, threadRootId_);
    const bool changed = projected != pending_;
    if (changed)
        pending_ = std::move(projected);
    // Runs even when the projection is unchanged, because enqueue() may have added a preview
    // since. It comes before the signal, so listeners find previews that fit the new list.
    releaseStalePreviewBytes();
    if (changed)
        Q_EMIT pendingChanged();
}

void ThreadPendingMediaController::releaseStalePreviewBytes()
{
    previewBytes_.retainIf([this](const QString& jobId) {
        return std::any_of(pending_.cbegin(), pending_.cend(),
                           [&](const PendingMediaMessage& message) { return message.job().id() == jobId; });
    });
}

std::optional<QByteArray> ThreadPendingMediaController::previewBytesFor(const QString& jobId) const
{
    return previewBytes_.bytesFor(jobId);
}

// The counter separates ids made within the same microsecond: 5000000 µs with the counter at 2
// gives "thread_5000000_2".
QString ThreadPendingMediaController::nextJobId()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    QString id = QStringLiteral("thread_");
    id += QString::number(micros);
    id += u'_';
    id += QString::number(jobCounter_++);
    return id;
}

// The arguments are taken by value because the coroutine still needs the attachment after the
// wait, when the caller's objects may be gone.
QCoro::Task<MediaUploadJournalRejection> ThreadPendingMediaController::enqueue(ThreadMediaAttachment attachment,
                                                                               QString caption,
                                                                               std::optional<int> height,
                                                                               std::optional<int> width)
{
    // A weak pointer, since the queue may be destroyed while the job is being stored.
    const QPointer<MediaUploadQueue> queue = disposed_ || !isSessionCurrent_() ? nullptr : queueOf_();
    if (!queue)
        co_return Rejection::queueClosed;
    const QString jobId = nextJobId();
    MediaUploadJob job = attachment.toJob(caption, QDateTime::currentDateTime(), height, jobId, roomId_,
                                          threadRootId_, width);
    const QPointer<ThreadPendingMediaController> self(this);
    const Rejection result = co_await queue->enqueue(std::move(job), attachment.bytes);
    // Gone, or no longer this session's queue: the caller treats the queue as closed.
    if (!self || disposed_ || !isSessionCurrent_() || !queue || queueOf_() != queue.data())
        co_return Rejection::queueClosed;
    // Other results keep no preview. The id is the one given to the job, so
    // releaseStalePreviewBytes() can match the two.
    if (result == Rejection::none || result == Rejection::unavailable)
        previewBytes_.remember(jobId, attachment.bytes, attachment.isImage());
    co_return result;
}

// The pending list is not touched here; a change shows up through the queue's jobs signal. Nothing
// of this object is used after the wait, so it may be destroyed meanwhile. retry() works the same
// way.
QCoro::Task<void> ThreadPendingMediaController::cancel(QString jobId)
{
    if (disposed_)
        co_return;
    if (MediaUploadQueue* queue = queueOf_())
        co_await queue->cancel(jobId);
}

QCoro::Task<void> ThreadPendingMediaController::retry(QString jobId)
{
    if (disposed_)
        co_return;
    if (MediaUploadQueue* queue = queueOf_())
        co_await queue->retry(jobId);
}

void ThreadPendingMediaController::dispose()
{
    if (disposed_)
        return;
    // Set before the rest, so that attach() and applySnapshot() already return early. A second
    // call, such as the destructor's, does nothing.
    disposed_ = true;
    unbind();
    previewBytes_.clear();
    // Drops all listeners of pendingChanged. The last pending list stays readable; only the
    // previews are released.
    disconnect(this, &ThreadPendingMediaController::pendingChanged, nullptr, nullptr);
}

} // namespace tessaly::features::chat
