/*
 * Derives friends and friend requests from the Matrix rooms the client knows, and carries out the
 * answers to them. Joined rooms with a peer give friends, those whose peer is still invited give
 * sent requests, and rooms the viewer is invited to give pending ones. A request's id is its room
 * id, which accept and reject use to find the room again. Friend sharing in the social service is
 * updated after the room step.
 */
#include "features/contacts/repositories/friends_repository.h"

#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/rooms/matrix_room_service.h"
#include "features/contacts/models/friend_names.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"

#include <QHash>
#include <algorithm>
#include <set>

namespace tessaly::features::contacts {
namespace {

using core::FriendDto;
using core::FriendRequestDto;
using core::MatrixRoomService;
using platform::matrix::Room;

QString ownUserId()
{
    return core::MatrixService::instance().userId().value_or(QString());
}

// Every list is empty before the room service exists; with it but without
// a client, MatrixServiceError "Matrix client not initialized".
std::vector<Room> roomsOf(MatrixRoomService* service)
{
    return service ? service->client().rooms() : std::vector<Room>();
}

// A room without events gets the current time, so its request sorts ahead of those with older
// events.
QDateTime lastEventTime(const Room& room)
{
    const auto latest = room.latestEvents(1);
    return latest.empty() ? QDateTime::currentDateTime() : QDateTime::fromMSecsSinceEpoch(latest.back().originServerTs);
}

// A text field of the member's state content.
std::optional<QString> memberField(const std::optional<platform::matrix::StoredEvent>& member, const char* key)
{
    // Member content is loose JSON: a missing member, a content that is no object, and an absent
    // or non-text field all give none.
    if (!member || !member->content.is_object())
        return std::nullopt;
    const auto field = member->content.find(key);
    if (field == member->content.end() || !field->is_string())
        return std::nullopt;
    return QString::fromStdString(field->get<std::string>());
}

// An empty id is treated as none, so callers can use the result without checking for it.
std::optional<QString> otherUserOf(const MatrixRoomService& service, const Room& room, const QString& own)
{
    const auto other = service.otherUserIdInRoom(room, own);
    return other && !other->isEmpty() ? other : std::nullopt;
}

// A joined one-to-one room, or one of at most two participants, with its other user.
std::optional<QString> candidatePeer(const MatrixRoomService& service, const Room& room, const QString& own)
{
    if (room.membership() != "join")
        return std::nullopt;
    // The size limit applies only to rooms not marked as direct: an unmarked room with 3
    // participants is skipped, a direct one with 3 still counts.
    if (!service.isDirectChat(room) && room.participants().size() > 2)
        return std::nullopt;
    return otherUserOf(service, room, own);
}

// The room's last event stands in for the request's time and fills both time fields.
FriendRequestDto request(const Room& room, const QString& senderId, const QString& receiverId, const QString& message)
{
    const QDateTime at = lastEventTime(room);
    return FriendRequestDto({QString::fromStdString(room.id()), senderId, receiverId, QStringLiteral("PENDING"),
                             message, at, at});
}

void newestFirst(std::vector<FriendRequestDto>& requests)
{
    // Stable, so requests with equal times keep the order of the rooms.
    std::stable_sort(requests.begin(), requests.end(), [](const FriendRequestDto& a, const FriendRequestDto& b) {
        return a.createdAt() > b.createdAt();
    });
}

// The inviter is on the ignore list, as the invitation's sender or as the user the request names.
bool blockedInviter(const std::set<std::string>& ignored, const Room& room, const QString& inviter, const QString& own)
{
    // The viewer's own member event in an invited room is the invitation, so its sender is the one
    // who invited; that may differ from the other user found for the room.
    const auto invitation = room.memberState(own.toStdString());
    return ignored.contains(inviter.toStdString()) || (invitation && ignored.contains(invitation->sender));
}

// The invited room, when the room service knows it.
std::optional<Room> invitedRoom(const QString& requestId)
{
    MatrixRoomService* service = MatrixRoomService::existing();
    return service ? service->getRoomById(requestId) : std::nullopt;
}

} // namespace

QCoro::Task<std::vector<FriendDto>> FriendsRepository::getFriends()
{
    MatrixRoomService* service = MatrixRoomService::existing();
    const QString own = ownUserId();
    std::vector<FriendDto> friends;
    QSet<QString> listed;
    // Without a service this loop has no rooms, which is why dereferencing the service inside it
    // holds. When two rooms share a peer, the first one supplies the name, avatar and time.
    for (const Room& room : roomsOf(service)) {
        const auto peer = candidatePeer(*service, room, own);
        if (!peer || *peer == own || listed.contains(*peer))
            continue;
        listed.insert(*peer);
        const auto member = room.memberState(peer->toStdString());
        friends.emplace_back(FriendDto::Fields{*peer, own, *peer, *peer, friendReadableName(member, *peer),
                                               memberField(member, "avatar_url"), lastEventTime(room)});
    }
    // Adds connected friends for whom no room was found above. With no member state to read, the
    // name comes from the id, the avatar stays empty and the time is now.
    for (const QString& accepted : core::MatrixSocialService::getConnectedFriendIds()) {
        if (accepted.isEmpty() || accepted == own || listed.contains(accepted))
            continue;
        listed.insert(accepted);
        friends.emplace_back(FriendDto::Fields{accepted, own, accepted, accepted, friendLocalpart(accepted),
                                               std::nullopt, QDateTime::currentDateTime()});
    }
    // Lowercased for the comparison, as capitals sort before small letters by code: "Bình" would
    // otherwise come before "an".
    std::stable_sort(friends.begin(), friends.end(), [](const FriendDto& a, const FriendDto& b) {
        return a.displayName().toLower().compare(b.displayName().toLower()) < 0;
    });
    co_return friends;
}

QCoro::Task<std::vector<FriendRequestDto>> FriendsRepository::getSentRequests()
{
    MatrixRoomService* service = MatrixRoomService::existing();
    const QString own = ownUserId();
    std::vector<FriendRequestDto> sent;
    for (const Room& room : roomsOf(service)) {
        const auto peer = candidatePeer(*service, room, own);
        if (!peer)
            continue;
        // A peer without a readable membership gives none, which does not equal "invite", so the
        // room is skipped; once the peer has joined, it is no longer a sent request.
        if (memberField(room.memberState(peer->toStdString()), "membership") == QStringLiteral("invite"))
            sent.push_back(request(room, own, *peer, QStringLiteral("Đang chờ phản hồi kết nối")));
    }
    newestFirst(sent);
    co_return sent;
}

QCoro::Task<std::vector<FriendRequestDto>> FriendsRepository::getPendingRequests()
{
    MatrixRoomService* service = MatrixRoomService::existing();
    const QString own = ownUserId();
    std::vector<FriendRequestDto> received;
    const std::vector<Room> rooms = roomsOf(service);
    // A homeserver may hand on what an ignored user sends.
    const std::vector<std::string> ignoredList = service ? service->client().ignoredUsers() : std::vector<std::string>();
    // A set, because each invited room may be looked up in it twice.
    const std::set<std::string> ignored(ignoredList.begin(), ignoredList.end());
    for (const Room& room : rooms) {
        if (room.membership() != "invite")
            continue;
        const auto inviter = otherUserOf(*service, room, own);
        if (!inviter || blockedInviter(ignored, room, *inviter, own))
            continue;
        // Direct invitations get a fixed text; others name the group, so the viewer can tell which
        // one it is.
        const QString message = service->isDirectChat(room)
            ? QStringLiteral("Lời mời kết nối trò chuyện")
            : QStringLiteral("Lời mời tham gia nhóm \"") + QString::fromStdString(room.displayName()) + u'"';
        received.push_back(request(room, *inviter, own, message));
    }
    newestFirst(received);
    co_return received;
}

QCoro::Task<void> FriendsRepository::acceptRequest(QString requestId)
{
    const auto room = invitedRoom(requestId);
    // An unknown room ends the call without an error, so the caller sees success. A room found
    // here also proves that the service exists, which the dereference below needs.
    if (!room)
        co_return;
    MatrixRoomService& service = *MatrixRoomService::existing();
    // Told before the join, as the request showed it.
    const bool oneToOne = service.isDirectChat(*room);
    // A room already joined skips the join but still goes on to friend sharing, so accepting again
    // can complete that step.
    if (room->membership() == "invite") {
        const auto api = service.client().api();
        const std::string roomId = requestId.toStdString();
        co_await api->join(roomId);
    }
    // Joining a group does not make its inviter a friend.
    if (!oneToOne)
        co_return;
    // The other user of the room as it is after the join.
    const auto joined = invitedRoom(requestId);
    if (const auto inviter = joined ? otherUserOf(service, *joined, ownUserId()) : std::nullopt)
        co_await core::MatrixSocialService::instance().acceptFriendSharing(*inviter);
}

QCoro::Task<void> FriendsRepository::rejectRequest(QString requestId)
{
    const auto room = invitedRoom(requestId);
    if (!room)
        co_return;
    MatrixRoomService& service = *MatrixRoomService::existing();
    const bool oneToOne = service.isDirectChat(*room);
    // Found while the invitation is still there.
    const auto inviter = otherUserOf(service, *room, ownUserId());
    // Only an open invitation is left; for a room in another state, just the sharing is removed.
    // When leaving throws, the sharing stays as it is.
    if (room->membership() == "invite") {
        const auto api = service.client().api();
        const std::string roomId = requestId.toStdString();
        co_await api->leave(roomId);
    }
    if (oneToOne && inviter)
        co_await core::MatrixSocialService::instance().removeFriendSharing(*inviter);
}

// Ends the friend sharing only; no room is left here.
QCoro::Task<void> FriendsRepository::unfriend(QString userId)
{
    co_await core::MatrixSocialService::instance().removeFriendSharing(userId);
}

} // namespace tessaly::features::contacts
