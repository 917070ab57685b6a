/*
 * Connects the room service to media_, which does the actual uploads and downloads. An adapter
 * exposes the parts of the service that media work needs as RoomMediaSources, and the public calls
 * hand over to media_. A read of a message's bytes passes from getMediaBytes through the cache
 * service, keyed by event id, to downloadIfAlive and then downloadAttachmentBytes. The adapter
 * holds a plain reference, so it must not outlive the service.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/media/cache/local_media_cache_service.h"

#include <QPointer>

namespace tessaly::core {
namespace {

// The cache may call the loader after the service is gone; the guarded pointer is then null and
// the result is empty. Arguments come by value, so the coroutine frame owns them while it waits.
QCoro::Task<std::optional<QByteArray>> downloadIfAlive(QPointer<MatrixRoomService> self, QString roomId,
                                                       QString eventId)
{
    if (!self)
        co_return std::nullopt;
    co_return co_await self->downloadAttachmentBytes(roomId, eventId);
}

} // namespace

// The service as its media sends and downloads read it.
class MatrixRoomService::MediaSources : public RoomMediaSources {
public:
    explicit MediaSources(MatrixRoomService& service) : service_(service) {}

    platform::matrix::MatrixClient* client() override { return service_.clientOrNull(); }
    platform::matrix::MatrixClient& requireClient() override { return service_.client(); }
    std::optional<platform::matrix::Room> room(const QString& roomId) override
    {
        return service_.getRoomById(roomId);
    }
    const platform::matrix::Timeline* openTimeline(const QString& roomId) override
    {
        return service_.openTimeline(roomId);
    }
    std::optional<QString> ownUserId() override { return service_.session_.userId(); }
    const QSet<QString>& createdGroupRoomIds() override { return service_.roomList_.state.createdGroupRoomIds; }
    int serviceGeneration() override { return service_.serviceGeneration_; }
    void beginForegroundSend() override { service_.keys_->beginForegroundSend(); }
    // Passes on the caller's generation rather than the current one, which may have moved on since
    // the send began.
    void endForegroundSend(int serviceGeneration) override { service_.keys_->endForegroundSend(serviceGeneration); }
    void showTimeline(const QString& roomId) override { service_.emitTimeline(roomId, true); }
    void ensureDirectPeerIsActive(const QString& roomId) override { service_.ensureDirectPeerIsActive(roomId); }
    bool textSentBefore(const QString& roomId, const QDateTime& time) override
    {
        return service_.hasEarlierUnconfirmedText(roomId, time.toMSecsSinceEpoch());
    }
    void uploadsChanged() override { service_.resendFailedSends(); }

private:
    MatrixRoomService& service_;
};

std::unique_ptr<RoomMediaSources> MatrixRoomService::makeMediaSources()
{
    return std::make_unique<MediaSources>(*this);
}

MediaUploadQueue* MatrixRoomService::mediaUploadQueue()
{
    return media_.mediaUploadQueue();
}

QCoro::Task<std::optional<QByteArray>> MatrixRoomService::downloadAttachmentBytes(QString roomId, QString eventId)
{
    return media_.downloadAttachmentBytes(std::move(roomId), std::move(eventId));
}

QCoro::Task<std::optional<QByteArray>> MatrixRoomService::getMediaBytes(QString roomId, TimelineMessage message)
{
    if (message.eventId.isEmpty())
        co_return std::nullopt;
    QPointer<MatrixRoomService> self(this);
    const QString eventId = message.eventId;
    // A plain lambda that calls a coroutine function: if the lambda were itself a coroutine, its
    // captures would die with it while the download still ran.
    LocalMediaCacheService::Loader load = [self, roomId, eventId] { return downloadIfAlive(self, roomId, eventId); };
    co_return co_await LocalMediaCacheService::instance().loadWithDeduplication(eventId, std::move(load));
}

} // namespace tessaly::core
