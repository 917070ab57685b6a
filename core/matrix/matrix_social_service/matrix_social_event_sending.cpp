/*
 * Sends and redacts room events through the Matrix API and finds the user's own reactions in the
 * local store. The send path passes content through outgoingRoomEvent with the room's encryptor,
 * then posts the result under a fresh transaction ID. ownLiveReactions returns event IDs in the
 * form redactSocialEvent takes, together with the reaction key.
 */
#include "core/matrix/matrix_social_service/matrix_social_event_sending.h"

#include "core/matrix/matrix_social_service/matrix_social_room_events.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/outgoing_room_event.h"
#include "platform/matrix/room.h"

#include <QUuid>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// A new ID per call makes each call a separate request to the server, which treats a repeated
// transaction ID as the same one.
std::string newTransactionId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// The relation an event shows without decrypting: our clients leave m.relates_to readable.
bool annotates(const Json& content, const std::string& targetId)
{
    // Only event_id is compared. A thread comment on the target therefore passes too, and
    // ownLiveReactions sorts it out by event type.
    const auto relation = content.is_object() ? content.find("m.relates_to") : content.end();
    if (!content.is_object() || relation == content.end() || !relation->is_object())
        return false;
    const auto eventId = relation->find("event_id");
    return eventId != relation->end() && eventId->is_string() && eventId->get<std::string>() == targetId;
}

QString reactionKey(const Json& content)
{
    // at() throws when the relation is missing, so annotates must have accepted this content
    // first.
    const Json& relation = content.at("m.relates_to");
    const auto key = relation.find("key");
    return key != relation.end() && key->is_string() ? QString::fromStdString(key->get<std::string>()) : QString();
}

} // namespace

QCoro::Task<std::string> sendSocialRoomEvent(platform::matrix::MatrixClient* client, platform::matrix::Room room,
                                             std::string type, Json content)
{
    const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
    platform::matrix::ClientEncryption* encryption = client->encryption();
    // Without an encryption object, an empty encryptor is handed on.
    platform::matrix::RoomEventEncryptor encrypt =
        encryption ? encryption->encryptorFor(room.id()) : platform::matrix::RoomEventEncryptor();
    platform::matrix::OutgoingRoomEvent outgoing =
        co_await platform::matrix::outgoingRoomEvent(room, std::move(type), std::move(content), std::move(encrypt));
    // The type is read from outgoing because the parameter was moved from, and because an
    // encrypted event goes out under a different type from its plain one.
    co_return co_await api->sendMessageEvent(room.id(), outgoing.type, newTransactionId(), std::move(outgoing.content));
}

QCoro::Task<std::string> redactSocialEvent(platform::matrix::MatrixClient* client, std::string roomId,
                                           std::string eventId, std::string reason)
{
    const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
    co_return co_await api->redact(roomId, eventId, newTransactionId(), reason);
}

std::vector<OwnReaction> ownLiveReactions(platform::matrix::MatrixClient& client, const std::string& roomId,
                                          const std::string& targetId)
{
    constexpr int kPage = 200;
    const std::string own = client.userId().value_or(std::string());
    std::vector<OwnReaction> found;
    // Reads pages of 200 until one comes back short. With exactly 400 stored events, two full
    // pages are followed by an empty third, which ends the loop.
    for (int skip = 0;; skip += kPage) {
        const std::vector<platform::matrix::StoredEvent> page = client.database().timelineNewestFirst(roomId, skip, kPage);
        for (const platform::matrix::StoredEvent& stored : page) {
            // Sender, redaction and readable relation are tested on the stored form, so only
            // events that point at the target are decrypted.
            if (stored.sender != own || isRedactedEvent(stored) || !annotates(stored.content, targetId))
                continue;
            platform::matrix::StoredEvent event = stored;
            if (event.type == "m.room.encrypted" && client.encryption())
                event = platform::matrix::StoredEvent(client.encryption()->decrypt(roomId, stored));
            // The relation is tested again because decryption may have replaced the content, and
            // reactionKey depends on it. An event still of type m.room.encrypted drops out here.
            if (event.type == "m.reaction" && annotates(event.content, targetId))
                found.push_back({stored.eventId, reactionKey(event.content)});
        }
        if (static_cast<int>(page.size()) < kPage)
            return found;
    }
}

} // namespace tessaly::core
