/*
 * Sends media into a thread and lists its unfinished uploads. openPendingMedia() captures a send
 * intent for the signed-in session and builds the pending media controller around it;
 * closePendingMedia() takes that controller down. enqueueMedia(), awaited by sendReply(), hands
 * the file to the upload queue, or sends it directly when the queue is closed. The row keys that
 * pendingUploads() gives out come back through retryUpload() and cancelUpload(), which turn them
 * into job ids.
 */
#include "core/matrix/matrix_service.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/sending/message_send_exception.h"
#include "features/chat/attachments/attachment_outcome_texts.h"
#include "features/chat/attachments/media_pixel_size.h"
#include "features/chat/room_shell/timeline_rows.h"
#include "features/chat/threads/thread_pending_media_controller.h"
#include "features/chat/threads/thread_view_controller.h"

namespace tessaly::features::chat {

using core::MediaUploadJournalRejection;

namespace {

constexpr int kRejectionFeedbackMs = 4000;

core::MessageSendException sessionChanged()
{
    return core::MessageSendException(QStringLiteral("Phiên đăng nhập đã đổi, hãy chọn lại tệp."),
                                      QStringLiteral("SESSION_CHANGED"));
}

// Strips the local id prefix from a row key. A key without that prefix gives an empty string,
// which retryUpload() and cancelUpload() take as "not an upload" and ignore.
QString jobIdOf(const QString& rowKey)
{
    return core::PendingMediaMessage::isLocalId(rowKey) ? rowKey.mid(core::PendingMediaMessage::kLocalIdPrefix.size())
                                                        : QString();
}

} // namespace

// False without a captured intent or a session, so media sending stops when nobody is signed in as
// well as when the session is no longer the captured one.
bool ThreadViewController::mediaSessionCurrent() const
{
    core::MatrixService* session = providers_.read(core::matrixServiceProvider).value();
    return mediaIntent_ && session && mediaIntent_->isCurrent(*session, session->userId());
}

void ThreadViewController::openPendingMedia()
{
    if (core::MatrixService* session = providers_.read(core::matrixServiceProvider).value())
        mediaIntent_ = core::MediaSendIntent::capture(*session, session->userId(), roomId_);
    // The callback holds a guarded pointer, so it answers false instead of touching a controller
    // that is already destroyed.
    QPointer<ThreadViewController> self(this);
    pendingMedia_ = std::make_unique<ThreadPendingMediaController>(
        [self] { return self && self->mediaSessionCurrent(); },
        [] {
            // Looked up on each call, not captured: the room service may not exist yet when the
            // thread opens, and null then means there is no queue to bind to.
            core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
            return rooms ? rooms->mediaUploadQueue() : nullptr;
        },
        roomId_, rootEventId_);
    connect(pendingMedia_.get(), &ThreadPendingMediaController::pendingChanged, this,
            &ThreadViewController::changed);
    rebindAttempts_ = 0;
    pendingMedia_->attach();
    if (!pendingMedia_->isBoundToCurrentQueue())
        scheduleQueueRebind();
}

// The timer stops first, so no rebind comes due for a controller that is gone. Without a
// controller this does nothing more, so it can be called twice.
void ThreadViewController::closePendingMedia()
{
    rebindTimer_.stop();
    if (pendingMedia_) {
        pendingMedia_->dispose();
        pendingMedia_.reset();
    }
}

void ThreadViewController::scheduleQueueRebind()
{
    // The limit is 25: calls 1 to 25 since openPendingMedia() reset the count start the timer, and
    // the 26th returns without doing so.
    if (rebindAttempts_ >= rebindAttemptLimit)
        return;
    ++rebindAttempts_;
    rebindTimer_.start();
}

QVariantList ThreadViewController::pendingUploads() const
{
    QVariantList rows;
    if (!pendingMedia_)
        return rows;
    for (const core::PendingMediaMessage& pending : pendingMedia_->pending()) {
        const std::optional<QByteArray> preview = pendingMedia_->previewBytesFor(pending.job().id());
        // The preview travels inside the map as a data URL, for example "data:image/png;base64,"
        // and the encoded bytes, so the list needs no file to show it. Without preview bytes the
        // source is an empty string.
        rows.append(QVariantMap{
            {QStringLiteral("rowKey"), pending.localId()},
            {QStringLiteral("pending"), pendingMediaRow(pending)},
            {QStringLiteral("previewSource"),
             preview ? QStringLiteral("data:") + pending.job().mimeType() + QStringLiteral(";base64,") +
                           QString::fromLatin1(preview->toBase64())
                     : QString()}});
    }
    return rows;
}

void ThreadViewController::retryUpload(const QString& rowKey)
{
    if (pendingMedia_ && !jobIdOf(rowKey).isEmpty())
        pendingMedia_->retry(jobIdOf(rowKey));
}

void ThreadViewController::cancelUpload(const QString& rowKey)
{
    if (pendingMedia_ && !jobIdOf(rowKey).isEmpty())
        pendingMedia_->cancel(jobIdOf(rowKey));
}

QCoro::Task<void> ThreadViewController::enqueueMedia(ThreadMediaAttachment attachment, QString caption)
{
    QPointer<ThreadViewController> self(this);
    // Copied before the first wait, because the members may name another thread by the time the
    // direct send below uses them.
    const QString room = roomId_;
    const QString root = rootEventId_;
    if (!mediaSessionCurrent())
        throw sessionChanged();
    std::optional<int> width;
    std::optional<int> height;
    // Size is probed for images only; when the probe finds none, both values stay unset and the
    // send goes on.
    if (attachment.isImage())
        if (const std::optional<MediaPixelSize> size = probeImage(attachment.bytes)) {
            width = size->width;
            height = size->height;
        }
    // Starting from queueClosed makes a missing controller take the same direct send as a closed
    // queue.
    MediaUploadJournalRejection rejection = MediaUploadJournalRejection::queueClosed;
    if (pendingMedia_) {
        auto enqueueing = pendingMedia_->enqueue(attachment, caption, height, width);
        rejection = co_await std::move(enqueueing);
    }
    // The user or the controller may have changed during the wait. This check comes before the
    // direct send, so the file does not go out under another session.
    if (!self || !self->mediaSessionCurrent())
        throw sessionChanged();
    if (rejection == MediaUploadJournalRejection::queueClosed) {
        core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
        if (!rooms)
            throw core::MessageSendException(QStringLiteral("Không thể gửi phản hồi. Nội dung được giữ lại."),
                                             QStringLiteral("SEND_FAILED"));
        // An empty caption is passed as no caption at all.
        const std::optional<QString> text = caption.isEmpty() ? std::nullopt : std::optional<QString>(caption);
        auto sending = rooms->sendThreadImage(attachment.bytes, text, attachment.name, room, root,
                                              attachment.resolvedMimeType());
        co_await std::move(sending);
        co_return;
    }
    // Queued or waiting for the queue: its pending bubble shows it.
    if (const std::optional<QString> text = enqueueRejectionText(rejection))
        Q_EMIT self->feedback(*text, kRejectionFeedbackMs, QStringLiteral("error"));
}

} // namespace tessaly::features::chat
