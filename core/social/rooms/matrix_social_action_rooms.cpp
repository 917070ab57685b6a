/*
 * Finds the room in which an action on a social event belongs. A hinted room that is joined wins
 * at once; otherwise the joined rooms are gathered and searched one by one for the target event.
 * Gathering has side effects: it may join the user's own recorded rooms, starts accepting
 * invitations and applies silent settings to social rooms. A sign-out can happen during any wait,
 * so the account noted at the start is compared again before the client is used further.
 */
#include "core/social/matrix_social_service.h"

#include "core/social/rooms/matrix_social_account_json.h"
#include "core/social/rooms/matrix_social_room_events.h"
#include "core/services/guarded_zone.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

namespace tessaly::core {

using platform::matrix::Room;

namespace {

using Json = nlohmann::ordered_json;

// The same keys are read from the user's own spaces and from each followed user's entry; their
// order is also the order in which the rooms are gathered.
const char* const kOwnRoomKeys[] = {"public_room_id", "friends_room_id", "story_room_id"};

std::string stringAt(const Json& object, const char* key)
{
    // A missing key, a value that is no string and a parent that is no object all give the empty
    // text, which callers skip.
    const auto it = object.is_object() ? object.find(key) : object.end();
    return object.is_object() && it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}


} // namespace

QCoro::Task<void> MatrixSocialService::acceptInvitationQuietly(platform::matrix::MatrixClient* client, std::string roomId)
{
    const auto account = currentAccount();
    try {
        const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
        co_await api->join(roomId);
        // A sign-out meanwhile closed the client's store.
        if (!account || currentAccount() != account)
            co_return;
        if (auto room = client->getRoomById(roomId))
            co_await _applySilentSocialRoomSettings(*room);
    } catch (...) {
        // The invitation stays for the user to answer.
    }
}

QCoro::Task<std::vector<Room>> MatrixSocialService::collectJoinedSocialRooms(platform::matrix::MatrixClient* client)
{
    // A sign-out while a join is answered closes the client's store: nothing is gathered then.
    const auto account = currentAccount();
    std::vector<Room> rooms;
    if (!account)
        co_return rooms;
    // Takes a room once, however many lists name it; the first mention sets its place in the
    // result. Root spaces are left out, as are rooms the user has not joined.
    const auto addIfJoined = [this, &rooms](const std::optional<Room>& room, bool applySilentSettings = true) {
        if (!room || room->membership() != "join" || roomCreationType(*room) == "app.social.root")
            return;
        if (std::any_of(rooms.begin(), rooms.end(), [&room](const Room& r) { return r.id() == room->id(); }))
            return;
        rooms.push_back(*room);
        // Started without waiting, so the settings of one room do not hold up the gathering.
        if (applySilentSettings && isSocialRoom(*room))
            spawn(_applySilentSocialRoomSettings(*room));
    };
    const Json spaces = socialAccountJson("app.social.spaces");
    for (const char* key : kOwnRoomKeys) {
        const std::string id = stringAt(spaces, key);
        if (id.empty())
            continue;
        std::optional<Room> room = client->getRoomById(id);
        // A room whose join failed before is not asked for again, which spares a request on each
        // gathering.
        if ((!room || room->membership() != "join") && !_failedJoinRoomIds.contains(QString::fromStdString(id))) {
            try {
                const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
                co_await api->join(id);
                // Looked up anew after the join. If the client does not show the room as joined
                // yet, addIfJoined leaves it out this time.
                room.reset();
                if (auto joined = client->getRoomById(id))
                    room.emplace(*joined);
            } catch (const std::exception&) {
                _failedJoinRoomIds.insert(QString::fromStdString(id));
            }
            // Stands after the catch so that it covers a failed join as well. An empty list is
            // returned rather than the rooms of the account that has gone.
            if (currentAccount() != account)
                co_return std::vector<Room>{};
        }
        addIfJoined(room);
    }
    const Json following = socialAccountValue("app.social.following", "following");
    if (following.is_object()) {
        for (const auto& [user, entry] : following.items()) {
            for (const char* key : kOwnRoomKeys) {
                // Rooms of followed users are taken only when already joined; no join is sent for
                // them here.
                if (const std::string id = stringAt(entry, key); !id.empty())
                    addIfJoined(client->getRoomById(id));
            }
        }
    }
    const std::string own = client->userId().value_or(std::string());
    for (const Room& room : client->rooms()) {
        if (_mayAcceptInvitationInBackground(room))
            spawn(acceptInvitationQuietly(client, room.id()));
        if (room.membership() != "join")
            continue;
        // Other joined rooms can hold a target too, except spaces and direct chats. They are added
        // without the silent settings, which are meant for social rooms.
        if (isSocialRoom(room))
            addIfJoined(room);
        else if (roomCreationType(room) != "m.space" && !room.directPeer(own))
            addIfJoined(room, false);
    }
    co_return rooms;
}

QCoro::Task<std::optional<QString>> MatrixSocialService::resolveSocialActionRoom(std::optional<QString> roomHint,
                                                                                QString targetId)
{
    auto* client = MatrixService::instance().clientOrNull();
    const auto account = currentAccount();
    if (!client || !account)
        co_return std::nullopt;
    const QString hint = roomHint.value_or(QString()).trimmed();
    if (!hint.isEmpty()) {
        // The hint is trusted as it is: whether the target event lies in that room is not looked
        // up.
        if (auto room = client->getRoomById(hint.toStdString()); room && room->membership() == "join")
            co_return hint;
    }
    // An action lands only where its target is: never on a wall or in a chat that does not hold it.
    if (!targetId.trimmed().startsWith(u'$'))
        co_return std::nullopt;
    const std::vector<Room> rooms = co_await collectJoinedSocialRooms(client);
    // Searched in gathering order: the user's own rooms, those of followed users, then the rest.
    // The first room that yields the event ends the search.
    for (const Room& room : rooms) {
        if (currentAccount() != account)
            co_return std::nullopt;
        if (co_await fetchSocialEvent(client, room.id(), targetId.trimmed().toStdString()))
            co_return QString::fromStdString(room.id());
    }
    co_return std::nullopt;
}

} // namespace tessaly::core
