/*
 * Runs the media side of the room service: the account's upload queue, direct sends and attachment
 * downloads. Queued and direct sends both obtain a MediaUploadRoomPort from
 * resolveMediaUploadRoom, whose event sender is wrapped by sendMediaEvent and whose key step is
 * ensureRoomEncryptionKeys. Downloads look in the local cache, then find the event, fetch its
 * attachment and cache the result. Client, room and generation come from RoomMediaSources and can
 * change during a wait, so several steps check them again. The alive_ object lets a resumed
 * coroutine notice that its RoomMedia is gone.
 */
#include "core/rooms/media/room_media.h"

#include "core/media/media_upload_journal.h"
#include "core/rooms/list/direct_chats.h"
#include "core/rooms/media/cache/local_media_cache_service.h"
#include "core/rooms/media/event_attachment.h"
#include "core/rooms/sending/message_send_exception.h"
#include "core/rooms/stored_event_decryption.h"
#include "core/security/matrix_crypto_service.h"
#include "core/utils/debug_console.h"
#include "platform/crypto/attachment_cipher.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/timeline.h"

#include <QPointer>
#include <QUuid>
#include <utility>

namespace tessaly::core {

using Json = nlohmann::ordered_json;
using platform::matrix::ClientEncryption;
using platform::matrix::StoredEvent;

// Creates the queue on first use and again when the signed-in user differs from its owner, closing
// the previous one first. Callers should ask each time instead of keeping the pointer, which a
// switch or a reset makes stale.
MediaUploadQueue* RoomMedia::mediaUploadQueue()
{
    const platform::matrix::MatrixClient* matrix = sources_->client();
    const QString userId = matrix ? QString::fromStdString(matrix->userId().value_or(std::string())) : QString();
    if (userId.isEmpty())
        return nullptr;
    if (mediaUploads_.queue && mediaUploads_.owner == userId)
        return mediaUploads_.queue.get();
    if (mediaUploads_.queue)
        mediaUploads_.close();
    // Called for its effect: the transport has to exist in mediaUploads_ before open() is called.
    mediaUploadTransport();
    mediaUploads_.open(MediaUploadJournal::instance(), userId);
    // The room's order holds between texts and media: each waits for what was sent before it.
    RoomMediaSources* sources = sources_.get();
    // The hold is set before restore(), so jobs read back from the journal also wait for earlier
    // texts.
    mediaUploads_.queue->setHold(
        [sources](const MediaUploadJob& job) { return sources->textSentBefore(job.roomId(), job.createdAt()); });
    // With alive_ as the context object, Qt drops this connection when the RoomMedia is destroyed,
    // so the lambda's raw sources pointer is not used afterwards.
    QObject::connect(mediaUploads_.queue.get(), &MediaUploadQueue::jobs, &alive_,
                     [sources] { sources->uploadsChanged(); });
    if (!mediaUploads_.restoredOwners.contains(userId)) {
        // Recorded before restore() begins, so a call that re-enters from it does not restore a
        // second time.
        mediaUploads_.restoredOwners.insert(userId);
        mediaUploads_.queue->restore();
    }
    return mediaUploads_.queue.get();
}

// Counterpart of the hold set on the queue: a text asks here whether it must wait for media.
// Asking may itself create the queue and start its restore.
bool RoomMedia::mediaSentBefore(const QString& roomId, qint64 timeMs)
{
    const MediaUploadQueue* queue = mediaUploadQueue();
    if (!queue)
        return false;
    // The journal may still hold an earlier job, so the answer is yes until it has been read.
    if (queue->isRestoring())
        return true;
    const QList<MediaUploadJob> jobs = queue->snapshot();
    return std::any_of(jobs.cbegin(), jobs.cend(), [&](const MediaUploadJob& job) {
        // Jobs in other stages do not hold a text back, so an upload that is no longer under way
        // cannot block the room.
        const bool underWay = job.stage() == MediaUploadStage::queued || job.stage() == MediaUploadStage::uploading
            || job.stage() == MediaUploadStage::sending;
        // The comparison is strict: for a text at 1000, a job made at 999 counts and one made at
        // 1000 does not, so two items of the same millisecond never wait for each other.
        return underWay && job.roomId() == roomId && job.createdAt().toMSecsSinceEpoch() < timeMs;
    });
}

// Touches only a queue that already exists; it neither opens one nor starts a restore.
void RoomMedia::resumeHeldUploads()
{
    if (mediaUploads_.queue)
        mediaUploads_.queue->resume();
}

// Created once and reused. It resolves the room through a callback by id, so each lookup sees the
// client and room of that moment.
MediaUploadTransport& RoomMedia::mediaUploadTransport()
{
    if (!mediaUploads_.transport)
        mediaUploads_.transport = std::make_shared<MediaUploadTransport>(
            [this](const QString& roomId) { return resolveMediaUploadRoom(roomId); });
    return *mediaUploads_.transport;
}

// The port's callbacks hold this object, so a port must not be used after its RoomMedia is gone.
std::optional<MediaUploadRoomPort> RoomMedia::resolveMediaUploadRoom(const QString& roomId)
{
    platform::matrix::MatrixClient* matrix = sources_->client();
    const std::optional<platform::matrix::Room> room = matrix ? sources_->room(roomId) : std::nullopt;
    if (!room)
        return std::nullopt;
    // Encryption counts as usable only when the Olm account is present too. Without it an
    // encrypted room yields none, while an unencrypted room still gets a port, with a null
    // encryption.
    platform::matrix::ClientEncryption* encryption =
        matrix->encryption() && matrix->pickledOlmAccount() ? matrix->encryption() : nullptr;
    try {
        // Nothing of the job goes out while the room's encryption cannot be followed.
        if (room->encryption() && !encryption)
            return std::nullopt;
    } catch (const platform::matrix::UnsupportedRoomEncryption&) {
        // An algorithm the client does not support is treated like missing encryption: no port, so
        // nothing is sent in the clear.
        return std::nullopt;
    }
    // Puts sendMediaEvent around the port's plain sender, so queued and direct sends get the same
    // foreground marking and timeline refresh.
    const auto wrap = [this, roomId](MediaEventSender bare) -> MediaEventSender {
        return [this, roomId, bare](Json content, QString transactionId) {
            return sendMediaEvent(roomId, bare, std::move(content), std::move(transactionId));
        };
    };
    MediaUploadRoomPort port = roomMediaPort(matrix->api(), encryption, *room, wrap);
    port.ensureKeys = [this, roomId] { return ensureRoomEncryptionKeys(roomId); };
    return port;
}

QCoro::Task<std::optional<QString>> RoomMedia::sendMediaEvent(QString roomId, MediaEventSender bare, Json content,
                                                              QString transactionId)
{
    QPointer<QObject> self(&alive_);
    // Kept from before the wait, so that the matching end call names the generation the send began
    // under.
    const int generation = sources_->serviceGeneration();
    sources_->beginForegroundSend();
    std::optional<QString> eventId;
    std::exception_ptr failure;
    try {
        eventId = co_await bare(std::move(content), std::move(transactionId));
    } catch (...) {
        // Stored instead of thrown at once, so the foreground send is also ended when sending
        // fails.
        failure = std::current_exception();
    }
    if (self) {
        sources_->endForegroundSend(generation);
        // After a change of generation the timeline belongs to another session, so it is left
        // alone.
        if (sources_->serviceGeneration() == generation)
            sources_->showTimeline(roomId);
    }
    // The caller still sees the failure, but only once the bookkeeping above is done.
    if (failure)
        std::rethrow_exception(failure);
    co_return eventId;
}

QCoro::Task<std::optional<StoredEvent>> RoomMedia::findAttachmentEvent(QString roomId, QString eventId)
{
    const std::string wanted = eventId.toStdString();
    // The open timeline spares a request and may already hold the decrypted event, which is
    // preferred over the encrypted one.
    if (const platform::matrix::Timeline* timeline = sources_->openTimeline(roomId))
        for (const platform::matrix::TimelineItem& item : timeline->items())
            if (item.event.eventId == wanted)
                co_return item.decrypted ? StoredEvent(*item.decrypted) : item.event;
    platform::matrix::MatrixClient* matrix = sources_->client();
    if (!matrix)
        co_return std::nullopt;
    std::shared_ptr<platform::matrix::MatrixApi> api = matrix->api();
    const std::string room = roomId.toStdString();
    const Json fetched = co_await api->event(room, wanted);
    // An answer that is not a JSON object cannot be parsed as an event and counts as not found.
    if (!fetched.is_object())
        co_return std::nullopt;
    co_return decryptWithHeldKeys(sources_->client(), room, platform::matrix::parseEvent(fetched));
}

QCoro::Task<std::optional<QByteArray>> RoomMedia::downloadAttachmentBytes(QString roomId, QString eventId)
{
    const platform::matrix::MatrixClient* matrix = sources_->client();
    const std::optional<QString> userId =
        matrix && matrix->userId() ? std::optional<QString>(QString::fromStdString(*matrix->userId())) : std::nullopt;
    LocalMediaCacheService& cache = LocalMediaCacheService::instance();
    // A logout's purge while the download runs keeps its bytes out of the cache.
    const quint64 clearGeneration = cache.clearGeneration();
    std::optional<QByteArray> cached = co_await cache.getMediaBytes(eventId, userId);
    // An empty cache entry is a miss, so the attachment is fetched again.
    if (cached && !cached->isEmpty())
        co_return cached;
    if (!sources_->room(roomId))
        co_return std::nullopt;
    try {
        const std::optional<StoredEvent> event = co_await findAttachmentEvent(roomId, eventId);
        const std::optional<EventAttachment> attachment = event ? EventAttachment::of(event->content) : std::nullopt;
        // The client is asked for again because it may have gone during the wait for the event.
        if (!attachment || !sources_->client())
            co_return std::nullopt;
        // This shared pointer keeps the API object alive through the fetch, even if the client is
        // dropped.
        std::shared_ptr<platform::matrix::MatrixApi> api = sources_->client()->api();
        std::optional<QByteArray> bytes = co_await fetchAttachment(*api, *attachment);
        // None stands for a hash mismatch and is only logged. Empty bytes are returned but not
        // cached, so a later call tries again.
        if (!bytes)
            debugConsole(QStringLiteral("⚠️ downloadAttachmentBytes: the attachment of ") + eventId
                         + QStringLiteral(" does not match its hash"));
        else if (!bytes->isEmpty())
            cache.saveMediaBytes(eventId, *bytes, userId, clearGeneration);
        co_return bytes;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("downloadAttachmentBytes failed for ") + eventId + QStringLiteral(": ")
                     + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

// Clearing the owners lets the next mediaUploadQueue call read the journal again, even for the
// same account.
void RoomMedia::resetMediaUploads()
{
    mediaUploads_.close();
    mediaUploads_.restoredOwners.clear();
}

MediaUploadRoomPort RoomMedia::mediaSendPort(const platform::matrix::Room& room)
{
    const platform::matrix::MatrixClient& matrix = sources_->requireClient();
    // Checked before resolving, because resolveMediaUploadRoom gives none for several reasons and
    // the caller would otherwise be told that the room was not found.
    if (room.encryption() && (!matrix.encryption() || !matrix.pickledOlmAccount()))
        throw MessageSendException::encryptionNotReady();
    std::optional<MediaUploadRoomPort> port = resolveMediaUploadRoom(QString::fromStdString(room.id()));
    if (!port)
        throw MessageSendException::roomNotFound();
    return std::move(*port);
}

QCoro::Task<QString> RoomMedia::sendDirectMedia(QString roomId, DirectMediaFile file, QString label)
{
    // Comes first, so a refused peer costs neither an upload nor a key exchange.
    sources_->ensureDirectPeerIsActive(roomId);
    const std::optional<platform::matrix::Room> room = sources_->room(roomId);
    if (!room)
        throw MessageSendException::roomNotFound();
    co_return co_await uploadAndSendMedia(mediaSendPort(*room), std::move(file), std::move(label));
}

// The order is fixed: keys are prepared, the body is encrypted if needed and uploaded, and only
// then can the event be built, since it carries the resulting URI.
QCoro::Task<QString> RoomMedia::uploadAndSendMedia(MediaUploadRoomPort port, DirectMediaFile file,
                                                           QString label)
{
    co_await port.ensureKeys();
    std::optional<platform::crypto::EncryptedAttachment> attachment;
    QByteArray body = file.bytes;
    QString name = file.fileName;
    QString type = file.mimeType;
    if (port.encrypted) {
        attachment = platform::crypto::encryptAttachment(file.bytes);
        // Moves the ciphertext out without a copy; the rest of the attachment is still needed to
        // build the event content.
        body = std::exchange(attachment->ciphertext, QByteArray());
        // A neutral name and type keep the real ones from the homeserver, which would otherwise
        // learn them from the upload.
        name = QStringLiteral("crypt");
        type = QStringLiteral("application/octet-stream");
    }
    const QString uri = co_await port.uploadBytes(std::move(body), name, type);
    const Json content = file.content(attachment ? &*attachment : nullptr, uri);
    // Fresh for each call, so the homeserver does not merge two sends of the same file; calling
    // again after a failure makes a new transaction.
    const QString transactionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const std::optional<QString> eventId = co_await port.sendContent(content, transactionId);
    // A send without an event id is treated as failed, so callers never get an empty id.
    if (!eventId || eventId->isEmpty())
        throw MessageSendException::returnedNull();
    debugConsole(label + *eventId);
    co_return *eventId;
}

QCoro::Task<void> RoomMedia::ensureRoomEncryptionKeys(QString roomId)
{
    QPointer<QObject> self(&alive_);
    try {
        platform::matrix::MatrixClient* matrix = sources_->client();
        const std::optional<platform::matrix::Room> room = matrix ? sources_->room(roomId) : std::nullopt;
        if (!room || !room->encryption() || !matrix->encryption())
            co_return;
        QPointer<ClientEncryption> encryption(matrix->encryption());
        // A set, because the user, the peer and the participants overlap; the peer is added
        // separately in case the participant list lacks them.
        QSet<QString> users;
        if (const std::optional<QString> own = sources_->ownUserId())
            users.insert(*own);
        const std::optional<QString> peer =
            getOtherUserIdInRoom(*room, sources_->ownUserId(), sources_->createdGroupRoomIds());
        if (peer && !peer->isEmpty())
            users.insert(*peer);
        for (const platform::matrix::RoomMember& member : room->participants())
            users.insert(QString::fromStdString(member.userId));
        try {
            // A device added since the last sync gets the key too.
            co_await MatrixCryptoService::instance().refreshDeviceKeysForUsers(users);
        } catch (const std::exception& error) {
            // A failed refresh does not end the work: prepareRoom still runs with the devices
            // already known.
            debugConsole(QStringLiteral("⚠️ Non-fatal updateUserDeviceKeys error: ") + QString::fromUtf8(error.what()));
        }
        // Both objects may have been destroyed during the refresh, so each is checked before the
        // room is prepared.
        if (self && encryption)
            co_await encryption->prepareRoom(roomId.toStdString());
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Non-fatal _ensureRoomEncryptionKeys warning: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace tessaly::core
