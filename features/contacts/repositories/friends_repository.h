#pragma once

#include "core/veska/friend_models.h"

#include <QCoroTask>
#include <QString>
#include <vector>

namespace tessaly::features::contacts {

// Friends and friend requests, read off the signed-in user's rooms at the
// moment they are asked for and completed by the social service's accepted
// friends; nothing of it is kept. A friend request is a one-to-one room that
// invites the other user; a group invitation is a request too, but answering
// it never changes friendships.
class FriendsRepository {
public:
    virtual ~FriendsRepository() = default;

    // Sorted by lower-cased name.
    virtual QCoro::Task<std::vector<core::FriendDto>> getFriends();
    // Newest first.
    virtual QCoro::Task<std::vector<core::FriendRequestDto>> getSentRequests();
    // The invitations the user received, newest first.
    virtual QCoro::Task<std::vector<core::FriendRequestDto>> getPendingRequests();
    // Joins the invited room; for a one-to-one room the inviter then becomes
    // an accepted friend. An unknown room is no error.
    virtual QCoro::Task<void> acceptRequest(QString requestId);
    // Declines the invitation; for a one-to-one room the inviter is then
    // removed from the accepted friends.
    virtual QCoro::Task<void> rejectRequest(QString requestId);
    // A joined direct room with the user stays, and with it the friend.
    virtual QCoro::Task<void> unfriend(QString userId);
};

} // namespace tessaly::features::contacts
