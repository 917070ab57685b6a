/*
 * Finds the rooms a social action may go to. collectJoinedSocialRooms gathers joined rooms in a
 * fixed order: the user's own, those of followed users, then the rest of the client's list. On the
 * way it joins the user's own rooms where needed and starts joins for invitations that
 * acceptsInvitationUnasked approves. resolveSocialActionRoom tries the caller's hint first, and
 * only without a usable one walks that list, asking each room for the target event.
 */
#include "core/matrix/matrix_social_service/matrix_social_service.h"

#include "core/matrix/matrix_social_service/matrix_social_account_json.h"
#include "core/matrix/matrix_social_service/matrix_social_room_events.h"
#include "core/services/guarded_zone.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

namespace tessaly::core {

using platform::matrix::Room;

namespace {

using Json = nlohmann::ordered_json;

// The same three keys are read from the user's own spaces data and from each followed user's
// entry.
const char* const kOwnRoomKeys[] = {"public_room_id", "friends_room_id", "story_room_id"};

std::string textAt(const Json& object, const char* key)
{
    const auto it = object.is_object() ? object.find(key) : object.end();
    return object.is_object() && it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Membership data comes in two shapes: an object keyed by user ID or an array of IDs. Anything
// else, such as the null of a missing key, lists nobody.
bool listedIn(const Json& value, const std::string& userId)
{
    if (value.is_object())
        return value.contains(userId);
    return value.is_array() && std::find(value.begin(), value.end(), Json(userId)) != value.end();
}

// Only a colleague the user knows, or one of his own homeserver, brings him into a social room
// unasked, and only a room that its creation or its creator's partition marks social.
bool acceptsInvitationUnasked(const Room& room, const std::string& own)
{
    const auto invitation = room.memberState(own);
    if (!invitation || invitation->sender.empty())
        return false;
    // On an invite the member event's sender is the person who invited, not the user whose state
    // it is.
    const std::string& inviter = invitation->sender;
    const bool social = roomCreationType(room).starts_with("app.social.") || MatrixSocialService::roomPartition(room);
    const bool known = listedIn(socialAccountValue("im.veska.social.friends", "accepted_friends"), inviter)
                       || listedIn(socialAccountValue("app.social.following", "following"), inviter)
                       || MatrixSocialService::extractDomain(QString::fromStdString(inviter), QString())
                              == MatrixSocialService::extractDomain(QString::fromStdString(own), QString());
    return social && known;
}

// The room ID is taken by value because the task is not awaited and may outlive the loop's Room.
// Each failure ends here, so one refused join does not disturb the collection.
QCoro::Task<void> joinQuietly(platform::matrix::MatrixClient* client, std::string roomId)
{
    try {
        const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
        co_await api->join(roomId);
    } catch (...) {
        // The invitation stays for the user to answer.
    }
}

} // namespace

QCoro::Task<std::vector<Room>> MatrixSocialService::collectJoinedSocialRooms(platform::matrix::MatrixClient* client)
{
    std::vector<Room> rooms;
    // Each source goes through this one filter, so a room reached by several ways appears once, at
    // its first position. Rooms of type app.social.root are left out even when joined.
    const auto addIfJoined = [&rooms](const std::optional<Room>& room) {
        if (!room || room->membership() != "join" || roomCreationType(*room) == "app.social.root")
            return;
        if (std::none_of(rooms.begin(), rooms.end(), [&room](const Room& r) { return r.id() == room->id(); }))
            rooms.push_back(*room);
    };
    const Json spaces = socialAccountJson("app.social.spaces");
    for (const char* key : kOwnRoomKeys) {
        const std::string id = textAt(spaces, key);
        if (id.empty())
            continue;
        std::optional<Room> room = client->getRoomById(id);
        // A room that failed to join once is not tried again while its ID stays in the set;
        // otherwise each collection would repeat the failing request.
        if ((!room || room->membership() != "join") && !_failedJoinRoomIds.contains(QString::fromStdString(id))) {
            try {
                // The local shared_ptr keeps the API object alive while the join is suspended.
                const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
                co_await api->join(id);
                // The Room read before the join is dropped and looked up anew. If the client does
                // not hold the room yet, it stays empty and addIfJoined skips it.
                room.reset();
                if (auto joined = client->getRoomById(id))
                    room.emplace(*joined);
            } catch (const std::exception&) {
                _failedJoinRoomIds.insert(QString::fromStdString(id));
            }
        }
        addIfJoined(room);
    }
    const Json following = socialAccountValue("app.social.following", "following");
    // Only the object form carries room IDs per user; an array of followed IDs adds nothing here.
    if (following.is_object()) {
        for (const auto& [user, entry] : following.items()) {
            for (const char* key : kOwnRoomKeys) {
                if (const std::string id = textAt(entry, key); !id.empty())
                    addIfJoined(client->getRoomById(id));
            }
        }
    }
    const std::string own = client->userId().value_or(std::string());
    for (const Room& room : client->rooms()) {
        // The join is started and not waited for, so an invited room is missing from this result
        // and can appear in a later one.
        if (room.membership() == "invite" && isSocialRoom(room) && acceptsInvitationUnasked(room, own))
            spawn(joinQuietly(client, room.id()));
        if (room.membership() != "join")
            continue;
        const bool direct = room.directPeer(own).has_value();
        // Besides social rooms, ordinary joined rooms count too, but not spaces or direct chats. A
        // direct chat that is itself marked social still gets in.
        if (isSocialRoom(room) || (roomCreationType(room) != "m.space" && !direct))
            addIfJoined(room);
    }
    co_return rooms;
}

QCoro::Task<std::optional<QString>> MatrixSocialService::resolveSocialActionRoom(std::optional<QString> roomHint,
                                                                                QString targetId)
{
    auto* client = MatrixService::instance().clientOrNull();
    if (!client || !client->userId())
        co_return std::nullopt;
    const QString hint = roomHint.value_or(QString()).trimmed();
    if (!hint.isEmpty()) {
        // A hint naming a joined room wins at once, before the target is looked at; any other hint
        // is ignored and the search goes on.
        if (auto room = client->getRoomById(hint.toStdString()); room && room->membership() == "join")
            co_return hint;
    }
    // An action lands only where its target is: never on a wall or in a chat that does not hold it.
    if (!targetId.trimmed().startsWith(u'$'))
        co_return std::nullopt;
    const std::vector<Room> rooms = co_await collectJoinedSocialRooms(client);
    for (const Room& room : rooms) {
        // Rooms are asked one after another and the first that yields the event ends the search,
        // so the collection order decides how many lookups are made.
        if (co_await fetchSocialEvent(client, room.id(), targetId.trimmed().toStdString()))
            co_return QString::fromStdString(room.id());
    }
    co_return std::nullopt;
}

} // namespace tessaly::core
