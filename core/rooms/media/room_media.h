#pragma once

#include "core/rooms/media/direct_media_file.h"
#include "core/rooms/media/room_media_port.h"
#include "core/rooms/media/room_media_uploads.h"
#include "platform/matrix/room.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixClient;
class Timeline;
}

namespace tessaly::core {

// What the media sends and downloads read of the room service and ask of it.
class RoomMediaSources {
public:
    virtual ~RoomMediaSources() = default;

    // None while not signed in.
    virtual platform::matrix::MatrixClient* client() = 0;
    // Throws MatrixServiceError "Matrix client not initialized" without a client.
    virtual platform::matrix::MatrixClient& requireClient() = 0;
    virtual std::optional<platform::matrix::Room> room(const QString& roomId) = 0;
    virtual const platform::matrix::Timeline* openTimeline(const QString& roomId) = 0;
    virtual std::optional<QString> ownUserId() = 0;
    virtual const QSet<QString>& createdGroupRoomIds() = 0;
    virtual int serviceGeneration() = 0;
    // A send the user waits for holds the automatic key work back.
    virtual void beginForegroundSend() = 0;
    virtual void endForegroundSend(int serviceGeneration) = 0;
    // Projects the room's timeline again at once.
    virtual void showTimeline(const QString& roomId) = 0;
    virtual void ensureDirectPeerIsActive(const QString& roomId) = 0;
    // A text of the room sent before that time is still on its way: a media job after it waits.
    virtual bool textSentBefore(const QString& roomId, const QDateTime& time) = 0;
    // The upload jobs changed: a text waiting for one may go.
    virtual void uploadsChanged() = 0;
};

// The room service's media: the signed-in account's upload queue, the
// direct sends of media messages and the attachments' downloads.
class RoomMedia {
public:
    explicit RoomMedia(std::unique_ptr<RoomMediaSources> sources) : sources_(std::move(sources)) {}

    // Restored from the journal once per account and process; none while nobody is signed in.
    MediaUploadQueue* mediaUploadQueue();
    MediaUploadTransport& mediaUploadTransport();
    // The event's attachment in the clear, from the media cache or else the
    // homeserver (decrypted, then cached sealed); none on any failure.
    QCoro::Task<std::optional<QByteArray>> downloadAttachmentBytes(QString roomId, QString eventId);
    // Refuses a room this client cannot encrypt for.
    MediaUploadRoomPort mediaSendPort(const platform::matrix::Room& room);
    QCoro::Task<QString> sendDirectMedia(QString roomId, DirectMediaFile file, QString label);
    // Keys, upload and send through the port; yields the event id.
    QCoro::Task<QString> uploadAndSendMedia(MediaUploadRoomPort port, DirectMediaFile file, QString label);
    void resetMediaUploads();
    // Whether a media job of the room made before that time is still to be sent,
    // or the queue has not read its journal yet.
    bool mediaSentBefore(const QString& roomId, qint64 timeMs);
    // Media jobs held for earlier texts are looked at again.
    void resumeHeldUploads();

private:
    // None without a client, for an unknown room, or for an encrypted room
    // this client cannot encrypt for.
    std::optional<MediaUploadRoomPort> resolveMediaUploadRoom(const QString& roomId);
    // Before a media send: refreshes the devices of everyone in the room and
    // shares the outbound session with each device still owed its key.
    // Failures are only logged, the send goes on.
    QCoro::Task<void> ensureRoomEncryptionKeys(QString roomId);
    // A foreground send, then the room's timeline at once.
    QCoro::Task<std::optional<QString>> sendMediaEvent(QString roomId, MediaEventSender bare,
                                                       nlohmann::ordered_json content, QString transactionId);
    QCoro::Task<std::optional<platform::matrix::StoredEvent>> findAttachmentEvent(QString roomId, QString eventId);

    std::unique_ptr<RoomMediaSources> sources_;
    // Tells the sends still running once the media work is gone.
    QObject alive_;
    RoomMediaUploads mediaUploads_;
};

} // namespace tessaly::core
