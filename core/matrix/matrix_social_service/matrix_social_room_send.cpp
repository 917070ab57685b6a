/*
 * Sends a message event to a room given by ID and checks a user's right to send one. The send
 * looks up the room, prepares the content with the room's encryptor and posts it under the
 * caller's transaction ID or a new one. It does not consult maySendSocialEvent; a caller that
 * wants the check makes it beforehand.
 */
#include "core/matrix/matrix_social_service/matrix_social_room_send.h"

#include "core/matrix/matrix_social_service/matrix_social_service.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/outgoing_room_event.h"
#include "platform/matrix/room.h"

#include <QUuid>

#include <stdexcept>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// The level named for the type wins over events_default, and 0 applies when neither can be read.
// With events {"m.reaction": 10} and events_default 25, a reaction needs 10 and a type without an
// entry needs 25.
int eventLevel(const Json& levels, const std::string& type)
{
    const auto numberAt = [](const Json& object, const std::string& key) -> std::optional<int> {
        const auto it = object.is_object() ? object.find(key) : object.end();
        if (!object.is_object() || it == object.end())
            return std::nullopt;
        if (it->is_number_integer())
            return it->get<int>();
        if (it->is_string()) {
            bool ok = false;
            // Numeric text counts as a level; other text is treated as if the key were absent.
            const int level = QString::fromStdString(it->get<std::string>()).toInt(&ok);
            return ok ? std::optional<int>(level) : std::nullopt;
        }
        return std::nullopt;
    };
    if (const auto events = levels.is_object() ? levels.find("events") : levels.end();
        levels.is_object() && events != levels.end()) {
        if (const auto level = numberAt(*events, type))
            return *level;
    }
    return numberAt(levels, "events_default").value_or(0);
}

} // namespace

QCoro::Task<std::string> sendSocialRoomEvent(platform::matrix::MatrixClient* client, std::string roomId,
                                             std::string type, Json content, std::string txnId)
{
    // A null client and an unknown room end in the same exception. As this is a coroutine, the
    // caller meets it when awaiting the task, not at the call.
    const std::optional<platform::matrix::Room> room = client ? client->getRoomById(roomId) : std::nullopt;
    if (!room)
        throw std::runtime_error("the client does not hold room " + roomId);
    platform::matrix::ClientEncryption* encryption = client->encryption();
    platform::matrix::RoomEventEncryptor encrypt =
        encryption ? encryption->encryptorFor(roomId) : platform::matrix::RoomEventEncryptor();
    // Holding the shared_ptr in the coroutine keeps the API object alive across both awaits.
    const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
    platform::matrix::OutgoingRoomEvent outgoing =
        co_await platform::matrix::outgoingRoomEvent(*room, std::move(type), std::move(content), std::move(encrypt));
    // A caller that repeats a send can pass the same ID again, by which a Matrix server recognises
    // the repeat; an empty one is replaced by a fresh UUID.
    if (txnId.empty())
        txnId = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    co_return co_await api->sendMessageEvent(roomId, outgoing.type, txnId, std::move(outgoing.content));
}

bool maySendSocialEvent(const platform::matrix::Room& room, const std::string& userId, const std::string& type)
{
    const auto levels = room.state("m.room.power_levels");
    // Without readable power levels nothing is held against the user, so the answer is yes.
    if (!levels || !levels->content.is_object())
        return true;
    const int mine = MatrixSocialService::getUserPowerLevelInRoom(QString::fromStdString(room.id()),
                                                                  QString::fromStdString(userId));
    return mine >= eventLevel(levels->content, type);
}

} // namespace tessaly::core
