#include "core/social/matrix_social_service.h"

#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

using platform::matrix::Room;

std::string creatorOf(const Room& room)
{
    const auto create = room.state("m.room.create");
    return create ? create->sender : std::string();
}

// A user's timeline or story room, as its creation content marks it.
bool isWallKind(const Room& room)
{
    const auto create = room.state("m.room.create");
    if (!create || !create->content.is_object())
        return false;
    const auto type = create->content.value("type", nlohmann::ordered_json());
    return type == "app.social.timeline" || type == "app.social.story";
}

bool sharesJoinedDirectChat(platform::matrix::MatrixClient* client, const std::string& ownUserId, const std::string& peer)
{
    if (!client)
        return false;
    for (const Room& room : client->rooms()) {
        if (room.membership() == "join" && room.directPeer(ownUserId) == peer)
            return true;
    }
    return false;
}

} // namespace

bool MatrixSocialService::_mayAcceptInvitationInBackground(const Room& room)
{
    const std::string own = room.ownUserId();
    if (own.empty() || room.membership() != "invite")
        return false;
    const auto invitation = room.memberState(own);
    const std::string inviter = invitation ? invitation->sender : std::string();
    // Anyone may make a room of any type and invite: only a wall of the inviter's own making is his to offer.
    if (inviter.empty() || inviter == own || creatorOf(room) != inviter || !isWallKind(room))
        return false;
    const QString who = QString::fromStdString(inviter);
    return getConnectedFriendIds().contains(who) || getFollowingMap().contains(who) ||
           sharesJoinedDirectChat(_client(), own, inviter);
}

bool MatrixSocialService::isSocialRoomKeptFromChats(const Room& room)
{
    if (!isSocialRoom(room))
        return false;
    if (room.membership() == "invite")
        return _mayAcceptInvitationInBackground(room);
    // Pages are left from their wall, walls through their owner's profile, the company feed is the deployment's.
    return isLegacyFeedRoom(room) || isSocialPageRoom(room) || isWallKind(room) || isRoomMadeBy(room, room.ownUserId());
}

} // namespace tessaly::core
