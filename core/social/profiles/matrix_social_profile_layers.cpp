/*
 * Collects what the joined rooms say about one user as a list of JSON layers, without merging
 * them; a caller that lays them in order lets later ones win. Which states of a room count depends
 * on the room: the configured feed room supplies directory and administrator entries, any joined
 * room the card the user sent under his own id, and his own rooms the card under the default key.
 * Missing or malformed states turn into empty objects or are left out, so they add nothing to a
 * merge.
 */
#include "core/social/profiles/matrix_social_profile_layers.h"

#include "core/social/matrix_social_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

#include <QJsonDocument>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

QJsonObject toObject(const Json& json)
{
    if (!json.is_object())
        return {};
    // Goes through text to get from one JSON library to the other. With the replace handler,
    // invalid UTF-8 becomes a replacement character; the default handler would throw and lose all
    // layers.
    return QJsonDocument::fromJson(QByteArray::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace)))
        .object();
}

// Finds content[mapKey][userId]. Every miss on the way gives a null Json, which toObject turns
// into an empty object.
Json entryIn(const std::optional<platform::matrix::StoredEvent>& state, const char* mapKey, const std::string& userId)
{
    if (!state || !state->content.is_object())
        return {};
    const auto map = state->content.find(mapKey);
    if (map == state->content.end() || !map->is_object())
        return {};
    const auto entry = map->find(userId);
    return entry != map->end() && entry->is_object() ? *entry : Json();
}

// Taken as the user's own only when he made the room or set its partition himself.
bool isOwnRoom(const platform::matrix::Room& room, const std::string& userId)
{
    const auto create = room.state("m.room.create");
    if (create && create->sender == userId)
        return true;
    // For a room made by someone else, the partition must both be sent by the user and name him as
    // owner; being named by another sender is not enough.
    const auto partition = room.state("app.social.partition");
    return partition && partition->sender == userId && partition->content.is_object()
           && partition->content.value("owner", Json()) == userId;
}

} // namespace

QList<QJsonObject> roomProfileLayers(platform::matrix::MatrixClient& client, const QString& userId)
{
    QList<QJsonObject> layers;
    const std::string id = userId.toStdString();
    // The directory is spread over several state keys, and the key to read is worked out from the
    // user id.
    const std::string shard = MatrixSocialService::directoryShardKey(userId).toStdString();
    const std::string legacyFeed = MatrixSocialService::settings().legacyFeedRoomId.toStdString();
    for (const platform::matrix::Room& room : client.rooms()) {
        if (room.membership() != "join")
            continue;
        // Members of any other room may set these states; only the organisation's feed speaks for it.
        if (!legacyFeed.empty() && room.id() == legacyFeed) {
            layers << toObject(entryIn(room.state("app.social.directory", shard), "users", id));
            layers << toObject(entryIn(MatrixSocialService::instance().trustedAdminConfig(room), "user_profiles", id));
        }
        // A card of the user counts only as he sent it.
        if (const auto card = room.state("app.social.profile", id); card && card->sender == id)
            layers << toObject(card->content);
        // One of the user's own rooms can give two layers. This one is appended after the card
        // under his id, so it wins where the two differ.
        if (isOwnRoom(room, id)) {
            if (const auto card = room.state("app.social.profile"))
                layers << toObject(card->content);
        }
    }
    return layers;
}

} // namespace tessaly::core
