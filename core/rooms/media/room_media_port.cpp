/*
 * Binds one room to the callbacks an upload queue works with: one uploads bytes, the other sends
 * message content. Both run as coroutines over a shared API handle, and the send passes its
 * content through the room's encryptor before posting it. The two encryption flags are read once,
 * when the port is built, and are not refreshed by this code afterwards.
 */
#include "core/rooms/media/room_media_port.h"

#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/outgoing_room_event.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::MatrixApi;

// Parameters are taken by value because the coroutine frame must own them: a reference could
// dangle once the calling lambda has returned at the first suspension.
QCoro::Task<QString> uploadTo(std::shared_ptr<MatrixApi> api, QByteArray bytes, QString fileName, QString contentType)
{
    const std::string name = fileName.toStdString();
    const std::string uri = co_await api->uploadMedia(std::move(bytes), contentType.toUtf8(), name);
    co_return QString::fromStdString(uri);
}

QCoro::Task<std::optional<QString>> sendTo(std::shared_ptr<MatrixApi> api, platform::matrix::Room room,
                                           platform::matrix::RoomEventEncryptor encrypt, Json content,
                                           QString transactionId)
{
    platform::matrix::OutgoingRoomEvent outgoing =
        co_await platform::matrix::outgoingRoomEvent(room, "m.room.message", std::move(content), std::move(encrypt));
    const std::string txnId = transactionId.toStdString();
    // The type comes from the prepared event, not from the literal above, since an encrypted
    // Matrix event travels under another type than its clear content.
    const std::string eventId = co_await api->sendMessageEvent(room.id(), outgoing.type, txnId,
                                                               std::move(outgoing.content));
    co_return QString::fromStdString(eventId);
}

} // namespace

MediaUploadRoomPort roomMediaPort(std::shared_ptr<MatrixApi> api, platform::matrix::ClientEncryption* encryption,
                                  const platform::matrix::Room& room,
                                  std::function<MediaEventSender(MediaEventSender)> wrapSend)
{
    MediaUploadRoomPort port;
    port.encrypted = room.encryption().has_value();
    port.encryptionReady = encryption != nullptr;
    port.uploadBytes = [api](QByteArray bytes, QString fileName, QString contentType) {
        return uploadTo(api, std::move(bytes), std::move(fileName), std::move(contentType));
    };
    platform::matrix::RoomEventEncryptor encrypt =
        encryption ? encryption->encryptorFor(room.id()) : platform::matrix::RoomEventEncryptor();
    // The lambda captures copies and passes `encrypt` on without moving it, so one port can serve
    // many sends.
    port.sendContent = wrapSend([api, room, encrypt](Json content, QString transactionId) {
        return sendTo(api, room, encrypt, std::move(content), std::move(transactionId));
    });
    return port;
}

} // namespace tessaly::core
