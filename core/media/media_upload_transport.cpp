/*
 * Carries one job's bytes to the media repository and then its message to the room. upload()
 * prepares the bytes, encrypts them for an encrypted room, and keeps the metadata and the
 * attachment's keys under the job id. send() picks these up to build the message, so it depends on
 * what upload() kept, or on the journal after a restart. Failures of the room port leave as
 * MediaUploadRejection, which the queue turns into a failure reason.
 */
#include "core/media/media_upload_transport.h"

#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"

namespace tessaly::core {

using platform::crypto::EncryptedAttachment;

MediaUploadTransport::MediaUploadTransport(RoomResolver resolver, MediaUploadPreflight preflight,
                                           AttachmentEncryption encrypt)
    : resolver_(std::move(resolver)), preflight_(std::move(preflight)), encrypt_(std::move(encrypt))
{
}

// Resolved anew for upload() and for send(), since the room may become unavailable between the
// two.
MediaUploadRoomPort MediaUploadTransport::requireRoom(const QString& roomId) const
{
    std::optional<MediaUploadRoomPort> port = resolver_(roomId);
    if (!port)
        throw MediaUploadRejection(MediaUploadFailureReason::serverRejected, QStringLiteral("room_unavailable"));
    return std::move(*port);
}

void MediaUploadTransport::forget(const QString& jobId)
{
    metadata_.remove(jobId);
    attachments_.remove(jobId);
}

QCoro::Task<QString> MediaUploadTransport::upload(MediaUploadJob job, QByteArray bytes,
                                                  MediaUploadProgressCallback progress)
{
    const MediaUploadRoomPort port = requireRoom(job.roomId());
    if (port.encrypted && !port.encryptionReady)
        throw MediaUploadRejection(MediaUploadFailureReason::encryptionFailed);
    std::exception_ptr keysError;
    try {
        co_await port.ensureKeys();
    } catch (...) {
        // Only logged: failing to prepare the keys does not stop the upload.
        keysError = std::current_exception();
    }
    if (keysError)
        debugConsole(QStringLiteral("⚠️ [MediaUploadTransport] Không chuẩn bị được khoá phòng: ")
                     + errorTypeName(keysError));
    if (progress)
        progress(MediaUploadProgress::zero());

    MediaPreflightResult prepared = co_await preflight_.prepare(job, std::move(bytes));
    // Kept for send(), which describes the prepared bytes and not the picked ones.
    metadata_.insert(job.id(), prepared.metadata);
    QByteArray body;
    QString fileName;
    QString contentType;
    if (port.encrypted) {
        EncryptedAttachment attachment;
        std::exception_ptr encryptError;
        try {
            attachment = encrypt_(prepared.bytes);
        } catch (...) {
            encryptError = std::current_exception();
        }
        if (encryptError)
            throw MediaUploadRejection(MediaUploadFailureReason::encryptionFailed, errorTypeName(encryptError));
        // Takes the ciphertext out before the attachment is stored, so the map and the journal do
        // not hold the whole file a second time.
        body = std::exchange(attachment.ciphertext, QByteArray());
        attachments_.insert(job.id(), std::move(attachment));
        // The port gets a neutral name and type, so the real ones are not sent along with the
        // ciphertext.
        fileName = QStringLiteral("crypt");
        contentType = QStringLiteral("application/octet-stream");
    } else {
        body = std::move(prepared.bytes);
        fileName = job.fileName();
        contentType = prepared.metadata.mimetype;
    }

    QString uri;
    std::exception_ptr uploadError;
    try {
        uri = co_await port.uploadBytes(std::move(body), fileName, contentType);
    } catch (...) {
        uploadError = std::current_exception();
    }
    if (uploadError) {
        // Another attempt prepares and encrypts the bytes again, so nothing of this one is kept.
        forget(job.id());
        throw MediaUploadRejection(classify(uploadError));
    }
    // Journaled before the job is recorded as sending, so a kill from here on
    // still leaves the message sendable.
    if (const auto kept = attachments_.constFind(job.id()); kept != attachments_.cend() && journal_) {
        // Copied, because the map may change during the await and leave the iterator dangling.
        const EncryptedAttachment attachment = *kept;
        co_await journal_->writeAttachment(job.id(), attachment, journalUserId_);
    }
    // Counted in the job's own size, not the prepared one: a 5000-byte photo re-encoded to 3000
    // still ends at 5000 of 5000.
    if (progress)
        progress(MediaUploadProgress{.sentBytes = job.sizeBytes(), .totalBytes = job.sizeBytes()});
    co_return uri;
}

QCoro::Task<QString> MediaUploadTransport::send(MediaUploadJob job, QString mediaUri)
{
    const MediaUploadRoomPort port = requireRoom(job.roomId());
    std::optional<EncryptedAttachment> attachment;
    if (port.encrypted)
        attachment = co_await recallAttachment(job.id());
    if (port.encrypted && !attachment)
        // Neither kept nor journaled: the upload must be redone.
        throw MediaUploadRejection(MediaUploadFailureReason::sourceUnavailable,
                                   QStringLiteral("Không gửi tiếp được tệp đã mã hoá, hãy chọn lại tệp"));
    // Metadata lives in memory only. After a restart there is none, and the content is built from
    // the job without it.
    const auto kept = metadata_.constFind(job.id());
    const std::optional<MediaPreflightMetadata> metadata =
        kept == metadata_.cend() ? std::nullopt : std::optional<MediaPreflightMetadata>(*kept);
    const nlohmann::ordered_json content =
        buildContent(attachment ? &*attachment : nullptr, job, metadata, mediaUri);

    std::optional<QString> eventId;
    std::exception_ptr sendError;
    try {
        eventId = co_await port.sendContent(content, transactionIdOf(job));
    } catch (...) {
        sendError = std::current_exception();
    }
    if (sendError)
        throw MediaUploadRejection(classify(sendError));
    // Without an event id the send counts as a network failure, which the queue lets the user
    // retry.
    if (!eventId || eventId->isEmpty())
        throw MediaUploadRejection(MediaUploadFailureReason::network);
    // Reached only on success; a failed send keeps the attachment and metadata for the next
    // attempt.
    forget(job.id());
    co_return *eventId;
}

QCoro::Task<std::optional<EncryptedAttachment>> MediaUploadTransport::recallAttachment(QString jobId)
{
    // Memory first, then the journal, which is what lets a job resumed after a restart still be
    // sent.
    if (const auto kept = attachments_.constFind(jobId); kept != attachments_.cend())
        co_return *kept;
    if (!journal_)
        co_return std::nullopt;
    const std::optional<EncryptedAttachment> journaled = co_await journal_->readAttachment(jobId, journalUserId_);
    co_return journaled;
}

QString MediaUploadTransport::transactionIdOf(const MediaUploadJob& job)
{
    // The same for every attempt at a job, such as media-a1 for id a1, so a server that compares
    // transaction ids can recognise a repeated send.
    return QStringLiteral("media-") + job.id();
}

void MediaUploadTransport::keepAttachmentsIn(MediaUploadJournal& journal, QString userId)
{
    // Held by pointer and not owned, so the journal must outlive its use here. Until this is
    // called, attachments are kept in memory only.
    journal_ = &journal;
    journalUserId_ = std::move(userId);
}

void MediaUploadTransport::dispose()
{
    // Clears memory only; attachments already journalled stay there.
    metadata_.clear();
    attachments_.clear();
}

} // namespace tessaly::core
