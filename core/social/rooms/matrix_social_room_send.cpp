/*
 * Sends one event to a room the client already holds: outgoingRoomEvent first settles the type and
 * content that go out, then the api posts them under a transaction id. Failures reach the caller
 * as exceptions.
 */
#include "core/social/rooms/matrix_social_room_send.h"

#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/outgoing_room_event.h"
#include "platform/matrix/room.h"

#include <QUuid>

#include <stdexcept>

namespace tessaly::core {
using Json = nlohmann::ordered_json;

QCoro::Task<std::string> sendSocialRoomEvent(platform::matrix::MatrixClient* client, std::string roomId,
                                             std::string type, Json content, std::string txnId)
{
    const std::optional<platform::matrix::Room> room = client ? client->getRoomById(roomId) : std::nullopt;
    if (!room)
        throw std::runtime_error("the client does not hold room " + roomId);
    platform::matrix::ClientEncryption* encryption = client->encryption();
    // Without client encryption an empty encryptor goes along, and outgoingRoomEvent decides what
    // that means for the room.
    platform::matrix::RoomEventEncryptor encrypt =
        encryption ? encryption->encryptorFor(roomId) : platform::matrix::RoomEventEncryptor();
    // Fetched before the first suspension, so the client is not touched after it.
    const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
    platform::matrix::OutgoingRoomEvent outgoing =
        co_await platform::matrix::outgoingRoomEvent(*room, std::move(type), std::move(content), std::move(encrypt));
    // The homeserver treats a repeated id as the same send, so a retry must pass the id of its
    // first attempt or the event may appear twice.
    if (txnId.empty())
        txnId = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    co_return co_await api->sendMessageEvent(roomId, outgoing.type, txnId, std::move(outgoing.content));
}

} // namespace tessaly::core
