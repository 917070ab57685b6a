/*
 * Sends a batch of picked files, through the upload queue when the room service has one and
 * directly when it has none, and sends location messages. Files go one after another, and the
 * intent is tested again between them, so a batch stops once checkIntent() refuses it. A file that
 * throws is counted and the loop goes on, while an error outside the loop ends the batch.
 * sendingMedia_ stays set for the whole run and keeps a second batch out. After an await the
 * controller may be gone, so its members are used only behind a test of self.
 */
#include "chat_attachment_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/media/media_upload_job.h"
#include "core/media/media_upload_queue.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/sending/message_send_exception.h"
#include "core/utils/error_type_name.h"
#include "features/chat/attachments/attachment_outcome_texts.h"
#include "features/chat/attachments/pending_upload_previews.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QDebug>
#include <QPointer>
#include <chrono>

namespace tessaly::features::chat {

namespace {

using core::MediaUploadKind;

// The flags win over the MIME type, which is read only when neither is set: audio/ogg gives audio,
// application/pdf gives file. sendDirectly() chooses in the same order, so keep the two in step.
MediaUploadKind uploadKindOf(const MediaPreviewItem& item)
{
    if (item.isImage)
        return MediaUploadKind::image;
    if (item.isVideo)
        return MediaUploadKind::video;
    if (item.mimeType.startsWith(QLatin1String("audio/")))
        return MediaUploadKind::audio;
    return MediaUploadKind::file;
}

// The time is shared by the whole batch and the index tells its files apart: micros 5000 gives
// 5000_0, 5000_1 and so on.
QString jobIdOf(qint64 micros, qsizetype index)
{
    QString id = QString::number(micros);
    id += u'_';
    id += QString::number(index);
    return id;
}

// Logs what core::errorTypeName() gives for the error, not its what() text. Callers pass
// std::current_exception(), which is only set inside a catch block.
void warnWithType(const QString& text, const std::exception_ptr& error)
{
    QString line = QStringLiteral("⚠️ [ChatDetail] ");
    line += text;
    line += core::errorTypeName(error);
    qWarning().noquote() << line;
}

} // namespace

QCoro::Task<void> ChatAttachmentController::sendMediaItemsNow(QList<MediaPreviewItem> items, QString caption,
                                                              core::MediaSendIntent intent, QString roomId,
                                                              core::MediaUploadMode uploadMode)
{
    QPointer<ChatAttachmentController> self(this);
    // These cases return without a signal. No await lies between this test and
    // setSendingMedia(true), so a second call cannot slip in between them.
    if (items.isEmpty() || sendingMedia_ || textSending_ || intent.roomId() != roomId || !checkIntent(intent))
        co_return;
    setSendingMedia(true);
    try {
        core::MatrixRoomService& rooms = core::MatrixRoomService::instance(core::MatrixService::instance());
        core::MediaUploadQueue* queue = rooms.mediaUploadQueue();
        // A queue of another user must not take these files. Throwing here, before the first file,
        // leads to the outer catch, and the sending flag is still cleared at the end.
        if (queue && queue->userId() != intent.userId().value_or(QString()))
            throw core::MessageSendException(QStringLiteral("Phiên đăng nhập đã đổi, hãy chọn lại tệp."),
                                             QStringLiteral("SESSION_CHANGED"));
        // items is moved away here, so the code below reads measured only. It stays unchanged in
        // the coroutine frame, which keeps the item reference in the loop valid across awaits.
        const QList<MediaPreviewItem> measured = measureMediaPreviewItems(forUploadMode(std::move(items), uploadMode));
        const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
        // Three separate outcomes: failed counts files that threw, refused notes that the queue
        // turned a file down with a text, and stopped means the intent no longer holds.
        int failed = 0;
        bool refused = false;
        bool stopped = false;
        for (qsizetype i = 0; i < measured.size() && !stopped; ++i) {
            if (!checkIntent(intent)) {
                stopped = true;
                break;
            }
            const MediaPreviewItem& item = measured[i];
            // A file's own caption comes first; the batch caption goes only to the first file.
            // Three files without captions and the caption Hi give Hi on file 0 and none on the
            // others.
            std::optional<QString> itemCaption;
            if (!item.caption.isEmpty())
                itemCaption = item.caption;
            else if (i == 0 && !caption.isEmpty())
                itemCaption = caption;
            try {
                if (!queue) {
                    co_await sendDirectly(rooms, item, itemCaption, roomId);
                } else {
                    const core::MediaUploadJob job = core::MediaUploadJob::queued({.id = jobIdOf(micros, i),
                                                                                    .roomId = roomId,
                                                                                    .kind = uploadKindOf(item),
                                                                                    .fileName = item.fileName,
                                                                                    .mimeType = item.mimeType,
                                                                                    .sizeBytes = item.bytes.size(),
                                                                                    .width = item.width,
                                                                                    .height = item.height,
                                                                                    .createdAt =
                                                                                        QDateTime::currentDateTimeUtc(),
                                                                                    .caption = itemCaption,
                                                                                    .threadRootId = std::nullopt,
                                                                                    .uploadMode = uploadMode});
                    const core::MediaUploadJournalRejection outcome = co_await queue->enqueue(job, item.bytes);
                    // With the controller gone there is no flag to clear and nobody to tell, so
                    // the run ends at once.
                    if (!self)
                        co_return;
                    // The intent may have lapsed while the job was being queued. Leaving here
                    // shows no text and keeps no preview for it.
                    if (!checkIntent(intent)) {
                        stopped = true;
                        break;
                    }
                    // A refusal gets its own message right away and is not added to failed, so the
                    // closing batch text does not report it twice.
                    if (const std::optional<QString> text = enqueueRejectionText(outcome)) {
                        refused = true;
                        Q_EMIT snackBarRequested(*text);
                    }
                    // Previews are kept only for jobs that were not refused, under the same job id
                    // the queue received.
                    if (outcome == core::MediaUploadJournalRejection::none
                        || outcome == core::MediaUploadJournalRejection::unavailable)
                        PendingUploadPreviews::instance().remember(queue, job.id(), item.bytes, item.isImage);
                }
            } catch (const std::exception&) {
                // Only logged here; the user hears of failed files once, after the loop. The next
                // file is still tried.
                QString text = QStringLiteral("Không xếp được tệp thứ ");
                text += QString::number(i);
                text += QStringLiteral(" vào hàng đợi: ");
                warnWithType(text, std::current_exception());
                ++failed;
            }
            if (!self)
                co_return;
        }
        // A lapsed intent ends the batch without touching the composer or the scroll position.
        // Otherwise the composer is cleared only if it still shows the same room and its trimmed
        // text equals the caption: Hi is cleared, but Hi all, typed on during the upload, stays.
        if (!stopped && checkIntent(intent)) {
            // A refused file keeps the composer's caption for the next try.
            if (failed == 0 && !refused && roomId_ == roomId && !caption.isEmpty()
                && composerText_.trimmed() == caption)
                Q_EMIT composerTextRequested(QString());
            // Counts against the whole batch: one error among three files reads as 1/3.
            if (failed > 0)
                Q_EMIT snackBarRequested(batchFailureText(failed, int(measured.size())));
            Q_EMIT scrollToBottomRequested();
        }
    } catch (const std::exception&) {
        // Logging needs no member, so it comes before the test of self.
        warnWithType(QStringLiteral("Lượt gửi tệp đính kèm hỏng: "), std::current_exception());
        if (self)
            Q_EMIT snackBarRequested(kBatchFailedText);
    }
    // Each path past the guard with a living controller must end here, which is why the loop uses
    // break when the intent lapses. A co_return added above would leave sendingMedia_ set and
    // block later batches.
    if (self)
        setSendingMedia(false);
}

// Uses no member of the controller. Its exceptions pass to the loop in sendMediaItemsNow(), which
// counts the file as failed.
QCoro::Task<void> ChatAttachmentController::sendDirectly(core::MatrixRoomService& rooms, MediaPreviewItem item,
                                                         std::optional<QString> caption, QString roomId)
{
    if (item.isImage) {
        co_await rooms.sendImage(item.bytes, caption, item.fileName, item.mimeType, roomId);
    } else if (item.isVideo) {
        co_await rooms.sendVideo(item.bytes, item.fileName, item.mimeType, roomId, caption);
    } else if (item.mimeType.startsWith(QLatin1String("audio/"))) {
        // sendAudio() is given no caption, so the caption follows as a text message of its own,
        // after the audio.
        co_await rooms.sendAudio(item.bytes, item.fileName, item.mimeType, roomId);
        if (caption && !caption->isEmpty())
            co_await rooms.sendTextMessage(roomId, *caption);
    } else {
        co_await rooms.sendFile(item.bytes, item.fileName, item.mimeType, roomId, caption);
    }
}

// Handles the two known results only; another value returns before anything is sent. Success emits
// no signal here, and a failure is collected first and shown in one place after the try block.
QCoro::Task<void> ChatAttachmentController::sendLocation(QString result, QString roomId)
{
    QString body;
    // The position itself comes from the room service's position source; the
    // body names no place, as the device did not tell one.
    if (result == QLatin1String("current_location"))
        body = QStringLiteral("Vị trí hiện tại");
    else if (result == QLatin1String("live_location"))
        body = QStringLiteral("📍 Chia sẻ vị trí trực tiếp (1 giờ)");
    else
        co_return;
    QPointer<ChatAttachmentController> self(this);
    QString failure;
    try {
        core::MatrixRoomService& rooms = core::MatrixRoomService::instance(core::MatrixService::instance());
        // An empty event id is reported with the same text as a room that was not found.
        const std::optional<QString> eventId = co_await rooms.sendLocation(body, roomId);
        if (!eventId)
            failure = core::MessageSendException::roomNotFound().message();
    } catch (const core::MessageSendException& error) {
        // This exception's message is shown as it stands, while other errors get a prefix and go
        // through widgets::shownError().
        failure = error.message();
    } catch (const std::exception&) {
        failure = QStringLiteral("Gửi vị trí thất bại: ");
        failure += widgets::shownError(std::current_exception());
    }
    if (self && !failure.isEmpty())
        Q_EMIT snackBarRequested(failure);
}

} // namespace tessaly::features::chat
