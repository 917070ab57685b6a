/*
 * Creates rooms, direct chats, groups and spaces on the server and finds the ones that already
 * exist. Direct chats and groups end in createRoom, which makes the room, notes it in the room
 * list's state, waits until the client knows it and then adds late invites and the avatar. Once
 * the room exists, a failed invite or avatar is logged and does not fail the creation. A direct
 * chat is first sought among the known rooms, so that a second one with the same person is made
 * only when needed. Spaces send a request of their own and skip these steps.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/creation/room_creation_steps.h"
#include "core/rooms/list/direct_chats.h"
#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include <QDateTime>
#include <QPointer>
#include <algorithm>
#include <optional>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::Room;

// An absent or blank value leaves the key out, so the server is never sent an empty name or topic;
// "  Team " is sent as "Team".
void putOptional(Json& body, const char* key, const std::optional<QString>& value)
{
    const QString text = value.value_or(QString()).trimmed();
    if (!text.isEmpty())
        body[key] = text.toStdString();
}

Json createBody(const CreateRoomOptions& options, const QStringList& invites, const Json& initialState)
{
    Json body = {{"preset", options.preset.toStdString()}};
    putOptional(body, "name", options.name);
    putOptional(body, "topic", options.topic);
    // A direct room whose invite list came out empty is not marked direct, as there is nobody on
    // the other side.
    body["is_direct"] = options.isDirect && !invites.isEmpty();
    if (!invites.isEmpty()) {
        Json list = Json::array();
        for (const QString& id : invites)
            list.push_back(id.toStdString());
        body["invite"] = std::move(list);
    }
    body["visibility"] = options.visibility.toStdString();
    if (!initialState.empty())
        body["initial_state"] = initialState;
    return body;
}

// A room without events counts as time 0 and so loses to a room with any dated event.
long long lastEventTime(const Room& room)
{
    const auto latest = room.latestEvents(1);
    return latest.empty() ? 0 : latest.front().originServerTs;
}

// Lower is better. Memberships other than join and invite are not ruled out, only ranked last, so
// such a room can still be picked when nothing better matches.
int membershipRank(const Room& room)
{
    const std::string membership = room.membership();
    return membership == "join" ? 0 : membership == "invite" ? 1 : 2;
}

} // namespace

QCoro::Task<QString> MatrixRoomService::createRoom(CreateRoomOptions options)
{
    try {
        // An account switch while the room is made deletes this client.
        const QPointer<platform::matrix::MatrixClient> matrix(&client());
        // Shared ownership keeps the API object alive through the awaits below even when the
        // client goes; matrix itself turns null in that case.
        std::shared_ptr<platform::matrix::MatrixApi> api = matrix->api();
        const Json initialState = options.initialState();
        const QStringList invites =
            cleanInvites(options.invites, QString::fromStdString(matrix->userId().value_or(std::string())));
        std::string id;
        // Carries the decision out of the handler, because C++ does not allow co_await inside a
        // catch block.
        bool inviteOneByOne = false;
        try {
            Json body = createBody(options, invites, initialState);
            id = co_await api->createRoom(std::move(body));
        } catch (const std::exception& error) {
            // Without invites the retry would send the same request again, and a direct room is
            // not made without its peer, so both errors go to the outer handler.
            if (options.isDirect || invites.isEmpty())
                throw;
            debugConsole(QStringLiteral("⚠️ createRoom with batch invite failed (") + errorText(error)
                         + QStringLiteral("), retrying room creation without batch invite..."));
            inviteOneByOne = true;
        }
        if (inviteOneByOne) {
            // Built anew because the first body was moved into the failed request. A failure of
            // this second attempt is not caught here and reaches the caller.
            Json body = createBody(options, QStringList(), initialState);
            id = co_await api->createRoom(std::move(body));
        }
        const QString roomId = QString::fromStdString(id);
        // Noted before the wait below, so that whatever handles the room when it arrives already
        // finds its creation time and, for a group, its mark as not direct.
        roomList_.state.createdRoomAt.insert(roomId, QDateTime::currentDateTimeUtc());
        if (!options.isDirect)
            roomList_.state.createdGroupRoomIds.insert(roomId);
        co_await awaitRoomKnown(client(), roomId);
        // Stays empty when the batch request succeeded, since those users were invited with the
        // creation and must not be invited twice.
        const QStringList laterInvites = inviteOneByOne ? invites : QStringList();
        for (const QString& userId : laterInvites) {
            // Each invite has its own handler: if the second of three fails, the first and third
            // still go out.
            try {
                co_await api->invite(id, userId.toStdString());
            } catch (const std::exception& error) {
                debugConsole(QStringLiteral("⚠️ Could not invite ") + userId + QStringLiteral(" to ") + roomId
                             + QStringLiteral(": ") + errorText(error));
            }
        }
        if (options.avatarBytes && !options.avatarBytes->isEmpty()) {
            try {
                const std::string fileName =
                    options.avatarFileName.value_or(QStringLiteral("group_avatar.jpg")).toStdString();
                // The upload goes through the client, which an account switch during the awaits
                // above may have deleted. The throw ends in the handler just below, so the
                // finished room is still returned.
                if (!matrix)
                    throw std::runtime_error("the account changed before the avatar went up");
                const std::string url = co_await matrix->uploadContent(*options.avatarBytes, fileName);
                const std::string type = "m.room.avatar";
                const std::string stateKey;
                Json content = {{"url", url}};
                co_await api->sendStateEvent(id, type, stateKey, std::move(content));
            } catch (const std::exception& error) {
                debugConsole(QStringLiteral("⚠️ Failed to set initial room avatar: ") + errorText(error));
            }
        }
        // Dropped before the emission, so that the list is not built from what was cached while
        // the room was still being set up.
        roomList_.dropRoomCaches(roomId);
        roomList_.emitRoomList(true);
        debugConsole(QStringLiteral("✅ Room created: ") + roomId);
        co_return roomId;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("❌ Failed to create room: ") + errorText(error));
        throw;
    }
}

// Returns nothing for a blank id or the user's own. A room qualifies only if its other member is
// exactly the target; spaces and social feed rooms are left out.
std::optional<Room> MatrixRoomService::findExistingDM(const QString& userId)
{
    platform::matrix::MatrixClient& matrix = client();
    const QString own = QString::fromStdString(matrix.userId().value_or(std::string()));
    const QString target = userId.trimmed();
    if (target.isEmpty() || target == own)
        return std::nullopt;
    // Joined first, then invited, then the latest activity; the first met on a tie.
    const auto better = [](const Room& a, const Room& b) {
        // Membership outweighs activity: a joined room last active at 100 beats an invitation from
        // 900, while of two joined rooms the one at 900 wins.
        if (membershipRank(a) != membershipRank(b))
            return membershipRank(a) < membershipRank(b);
        return lastEventTime(a) > lastEventTime(b);
    };
    std::optional<Room> best;
    for (const Room& room : matrix.rooms())
        if (!isSpaceRoom(room) && !roomList_.isSocialFeedRoom(room)
            && isDirectChatRoom(room, roomList_.state.createdGroupRoomIds, own)
            && getOtherUserIdInRoom(room, own, roomList_.state.createdGroupRoomIds) == target
            && (!best || better(room, *best)))
            best.emplace(room);
    return best;
}

QCoro::Task<QString> MatrixRoomService::createDM(QString userId)
{
    const QString target = userId.trimmed();
    const QString own = QString::fromStdString(client().userId().value_or(std::string()));
    // Tested before the comparison with own, which is also empty when no user id is known; a blank
    // target would then be reported as a chat with oneself.
    if (target.isEmpty())
        throw std::invalid_argument("Chưa có người nhận để bắt đầu cuộc trò chuyện.");
    if (target == own)
        throw std::invalid_argument("Không thể bắt đầu cuộc trò chuyện riêng với chính bạn.");
    if (const std::optional<Room> existing = findExistingDM(target)) {
        debugConsole(QStringLiteral("✅ Found existing unique 1-1 room: ") + QString::fromStdString(existing->id())
                     + QStringLiteral(" with ") + target);
        const QString joined = co_await joinExistingDM(client(), *existing, target);
        // An empty id means that the existing room could not be used, and a new one is created
        // below.
        if (!joined.isEmpty())
            co_return joined;
    }
    const QString roomId = co_await createRoom(CreateRoomOptions::dm(target));
    // Needs the id of the finished room, so it comes last; a room that was found and joined above
    // returns before this step.
    co_await recordDirectRoom(client(), target, roomId);
    co_return roomId;
}

QCoro::Task<QString> MatrixRoomService::createGroup(std::optional<QByteArray> avatarBytes,
                                                    std::optional<QString> avatarFileName, bool encrypted,
                                                    QStringList invites, bool isPublic, std::optional<QString> name,
                                                    std::optional<QString> topic)
{
    // Only the chosen branch is evaluated, so the same arguments can be moved in both.
    CreateRoomOptions options =
        isPublic ? CreateRoomOptions::publicRoom(std::move(avatarBytes), std::move(avatarFileName), encrypted,
                                                 std::move(invites), std::move(name), std::move(topic))
                 : CreateRoomOptions::privateGroup(std::move(avatarBytes), std::move(avatarFileName), encrypted,
                                                   std::move(invites), std::move(name), std::move(topic));
    co_return co_await createRoom(std::move(options));
}

QCoro::Task<QString> MatrixRoomService::createSpace(bool isPublic, QString name, std::optional<QString> topic)
{
    // In Matrix the room type is part of the creation event and cannot be changed later, so a
    // space must be declared in this request.
    Json body = {{"creation_content", {{"type", "m.space"}}}};
    putOptional(body, "name", name);
    putOptional(body, "topic", topic);
    body["preset"] = isPublic ? "public_chat" : "private_chat";
    body["visibility"] = isPublic ? "public" : "private";
    // Members at level 0 may send ordinary events, while state changes need 50. Child links are
    // state events, so adding a room to the space needs 50 as well.
    body["power_level_content_override"] = {{"events_default", 0}, {"state_default", 50}};
    const std::string id = co_await client().api()->createRoom(std::move(body));
    roomList_.emitRoomList(true);
    co_return QString::fromStdString(id);
}

// Empty without a client. Invitations to spaces are left out, as only joined ones are listed.
std::vector<RoomInfo> MatrixRoomService::getSpaces()
{
    std::vector<RoomInfo> spaces;
    if (platform::matrix::MatrixClient* matrix = clientOrNull())
        for (const Room& room : matrix->rooms())
            if (isSpaceRoom(room) && room.membership() == "join" && !roomList_.isSocialFeedRoom(room))
                spaces.push_back(roomList_.roomInfoFor(room));
    return spaces;
}

std::vector<RoomInfo> MatrixRoomService::getRoomsInSpace(const QString& spaceId)
{
    std::vector<RoomInfo> children;
    platform::matrix::MatrixClient* matrix = clientOrNull();
    const auto space = matrix ? matrix->getRoomById(spaceId.toStdString()) : std::nullopt;
    if (!space)
        return children;
    // Walks the client's own rooms and asks the space for a child link keyed by each room's id, so
    // children the user has not joined do not appear, nor do nested spaces.
    for (const Room& room : matrix->rooms())
        if (!isSpaceRoom(room) && room.membership() == "join" && space->state("m.space.child", room.id()))
            children.push_back(roomList_.roomInfoFor(room));
    return children;
}

} // namespace tessaly::core
