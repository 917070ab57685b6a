#include "core/rooms/matrix_room_service.h"

#include "core/media/media_upload_journal.h"
#include "core/rooms/media/cache/local_media_cache_service.h"
#include "core/rooms/media/event_attachment.h"
#include "core/rooms/media/room_media_port.h"
#include "core/rooms/stored_event_decryption.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/timeline.h"

#include <QPointer>

namespace tessaly::core {

using Json = nlohmann::ordered_json;
using platform::matrix::StoredEvent;

namespace {

QCoro::Task<std::optional<QByteArray>> downloadIfAlive(QPointer<MatrixRoomService> self, QString roomId,
                                                       QString eventId)
{
    if (!self)
        co_return std::nullopt;
    co_return co_await self->downloadAttachmentBytes(roomId, eventId);
}

} // namespace

MediaUploadQueue* MatrixRoomService::mediaUploadQueue()
{
    const platform::matrix::MatrixClient* matrix = clientOrNull();
    const QString userId = matrix ? QString::fromStdString(matrix->userId().value_or(std::string())) : QString();
    if (userId.isEmpty())
        return nullptr;
    if (mediaUploads_.queue && mediaUploads_.owner == userId)
        return mediaUploads_.queue.get();
    if (mediaUploads_.queue)
        mediaUploads_.close();
    mediaUploadTransport();
    mediaUploads_.open(MediaUploadJournal::instance(), userId);
    if (!mediaUploads_.restoredOwners.contains(userId)) {
        mediaUploads_.restoredOwners.insert(userId);
        mediaUploads_.queue->restore();
    }
    return mediaUploads_.queue.get();
}

MediaUploadTransport& MatrixRoomService::mediaUploadTransport()
{
    if (!mediaUploads_.transport)
        mediaUploads_.transport = std::make_shared<MediaUploadTransport>(
            [this](const QString& roomId) { return resolveMediaUploadRoom(roomId); });
    return *mediaUploads_.transport;
}

std::optional<MediaUploadRoomPort> MatrixRoomService::resolveMediaUploadRoom(const QString& roomId)
{
    platform::matrix::MatrixClient* matrix = clientOrNull();
    const std::optional<platform::matrix::Room> room = matrix ? getRoomById(roomId) : std::nullopt;
    if (!room)
        return std::nullopt;
    platform::matrix::ClientEncryption* encryption =
        matrix->encryption() && matrix->pickledOlmAccount() ? matrix->encryption() : nullptr;
    try {
        // Nothing of the job goes out while the room's encryption cannot be followed.
        if (room->encryption() && !encryption)
            return std::nullopt;
    } catch (const platform::matrix::UnsupportedRoomEncryption&) {
        return std::nullopt;
    }
    const auto wrap = [this, roomId](MediaEventSender bare) -> MediaEventSender {
        return [this, roomId, bare](Json content, QString transactionId) {
            return sendMediaEvent(roomId, bare, std::move(content), std::move(transactionId));
        };
    };
    MediaUploadRoomPort port = roomMediaPort(matrix->api(), encryption, *room, wrap);
    port.ensureKeys = [this, roomId] { return ensureRoomEncryptionKeys(roomId); };
    return port;
}

QCoro::Task<std::optional<QString>> MatrixRoomService::sendMediaEvent(QString roomId, MediaEventSender bare,
                                                                      Json content, QString transactionId)
{
    QPointer<MatrixRoomService> self(this);
    const int generation = serviceGeneration_;
    beginForegroundSend();
    std::optional<QString> eventId;
    std::exception_ptr failure;
    try {
        eventId = co_await bare(std::move(content), std::move(transactionId));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        endForegroundSend(generation);
        if (serviceGeneration_ == generation)
            emitTimeline(roomId, true);
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return eventId;
}

QCoro::Task<std::optional<StoredEvent>> MatrixRoomService::findAttachmentEvent(QString roomId, QString eventId)
{
    const std::string wanted = eventId.toStdString();
    if (const platform::matrix::Timeline* timeline = openTimeline(roomId))
        for (const platform::matrix::TimelineItem& item : timeline->items())
            if (item.event.eventId == wanted)
                co_return item.decrypted ? StoredEvent(*item.decrypted) : item.event;
    platform::matrix::MatrixClient* matrix = clientOrNull();
    if (!matrix)
        co_return std::nullopt;
    std::shared_ptr<platform::matrix::MatrixApi> api = matrix->api();
    const std::string room = roomId.toStdString();
    const Json fetched = co_await api->event(room, wanted);
    if (!fetched.is_object())
        co_return std::nullopt;
    co_return decryptWithHeldKeys(clientOrNull(), room, platform::matrix::parseEvent(fetched));
}

QCoro::Task<std::optional<QByteArray>> MatrixRoomService::downloadAttachmentBytes(QString roomId, QString eventId)
{
    const platform::matrix::MatrixClient* matrix = clientOrNull();
    const std::optional<QString> userId =
        matrix && matrix->userId() ? std::optional<QString>(QString::fromStdString(*matrix->userId())) : std::nullopt;
    LocalMediaCacheService& cache = LocalMediaCacheService::instance();
    // A logout's purge while the download runs keeps its bytes out of the cache.
    const quint64 clearGeneration = cache.clearGeneration();
    std::optional<QByteArray> cached = co_await cache.getMediaBytes(eventId, userId);
    if (cached && !cached->isEmpty())
        co_return cached;
    if (!getRoomById(roomId))
        co_return std::nullopt;
    try {
        const std::optional<StoredEvent> event = co_await findAttachmentEvent(roomId, eventId);
        const std::optional<EventAttachment> attachment = event ? EventAttachment::of(event->content) : std::nullopt;
        if (!attachment || !clientOrNull())
            co_return std::nullopt;
        std::shared_ptr<platform::matrix::MatrixApi> api = clientOrNull()->api();
        std::optional<QByteArray> bytes = co_await fetchAttachment(*api, *attachment);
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

QCoro::Task<std::optional<QByteArray>> MatrixRoomService::getMediaBytes(QString roomId, TimelineMessage message)
{
    if (message.eventId.isEmpty())
        co_return std::nullopt;
    QPointer<MatrixRoomService> self(this);
    const QString eventId = message.eventId;
    LocalMediaCacheService::Loader load = [self, roomId, eventId] { return downloadIfAlive(self, roomId, eventId); };
    co_return co_await LocalMediaCacheService::instance().loadWithDeduplication(eventId, std::move(load));
}

void MatrixRoomService::resetMediaUploads()
{
    mediaUploads_.close();
    mediaUploads_.restoredOwners.clear();
}

} // namespace tessaly::core
