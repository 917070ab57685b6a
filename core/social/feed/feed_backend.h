#pragma once

#include "core/matrix/matrix_service_state.h"
#include "core/social/matrix_social_service.h"
#include "core/social/records/social_timeline_data.h"

#include <QCoroTask>
#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
struct SyncChanges;
}

namespace tessaly::core {

// What the feed state holder asks of the session and the social network service. The app's is
// over MatrixService and MatrixSocialService; tests put their own in place.
class FeedBackend {
public:
    virtual ~FeedBackend() = default;

    // The app's: over the process's Matrix session and social network service.
    static std::shared_ptr<FeedBackend> matrix();

    virtual QDateTime now() const = 0;

    // --- session
    // The signed-in client's user id; empty without a client or user.
    virtual QString currentUserId() const = 0;
    virtual bool hasClient() const = 0;
    virtual bool isLoggedIn() const = 0;
    // Calls back with the current state now and with every later one, until the context ends.
    virtual QMetaObject::Connection subscribeSessionState(QObject* context,
                                                          std::function<void(MatrixServiceState)> listener) = 0;
    // Every sync update of the current client; none without a client.
    virtual std::optional<QMetaObject::Connection> subscribeSyncUpdates(
        QObject* context, std::function<void(const platform::matrix::SyncChanges&)> listener) = 0;
    // Whether the client holds that room and it is a social room.
    virtual bool holdsSocialRoom(const QString& roomId) const = 0;
    // That many events of a held room older than the timeline sync reads, which later syncs read too;
    // false when the room is not held or its history has no more. Raises when the request failed.
    virtual QCoro::Task<bool> requestRoomHistory(QString roomId, int events) = 0;

    // --- what the social network keeps in the account
    virtual QSet<QString> knownSocialRoomIds() const = 0;
    virtual bool isPublicCompanyFeedJoined() = 0;
    virtual QStringList connectedFriendIds() const = 0;
    virtual QStringList followingUserIds() const = 0;
    virtual QSet<QString> savedPostIds() const = 0;
    virtual QStringList readNotificationIdsFromAccountData() const = 0;
    virtual QSet<QString> deletedCommentIds() const = 0;

    // --- the timeline
    virtual QCoro::Task<MatrixSocialTimelineData> syncTimeline(bool deepHistory) = 0;
    // Started without waiting: the own wall's re-sync of the feed's posts.
    virtual void syncMyCachedPublicPosts(std::vector<PostDto> posts) = 0;
    virtual QCoro::Task<ResolvedSocialPost> resolveAndFetchPostById(QString postId,
                                                                   std::optional<QString> roomHint) = 0;
    // Started without waiting.
    virtual void saveReadNotificationIdsToAccountData(QStringList ids) = 0;

    // Post and comment actions
    // These and the story, relation and page actions below go to the process's services unless a test
    // answers them itself.
    virtual QCoro::Task<std::optional<MatrixProfile>> currentUserProfile();
    virtual std::optional<MatrixProfile> cachedCurrentUserProfile() const;
    // The name and the picture the feed has at hand for a user.
    virtual std::optional<QString> cachedDisplayName(const QString& userId);
    virtual std::optional<QString> cachedAvatarUrl(const QString& userId);
    // The user's member record in the room; empty when the room or the member is unknown.
    virtual platform::matrix::RoomMember memberRecord(const QString& roomId, const QString& userId) const;
    virtual std::optional<QString> mediaUrl(const std::optional<QString>& mxc) const;
    virtual QCoro::Task<PostDto> publishPost(PostPublication publication);
    // The user's own room of the partition, neither joined nor made here.
    virtual QCoro::Task<std::optional<std::string>> ownSocialRoom(QString partition);
    virtual QCoro::Task<void> editPublicPost(QString eventId, QString roomId, PostDto post);
    virtual QCoro::Task<bool> updatePersonalPost(PostDto post);
    virtual QCoro::Task<SocialDeletionResult> deletePost(QString authorId, QString postId, std::optional<QString> roomId);
    virtual QCoro::Task<void> sendReaction(QString key, QString targetId, SocialReactionHints hints);
    virtual QCoro::Task<std::optional<QString>> addComment(QString postId, std::optional<QString> replyToCommentId,
                                                           std::optional<QString> roomId, QString text,
                                                           CommentExtras extras);
    virtual QCoro::Task<void> editComment(QString postId, std::optional<QString> roomId, PostComment comment);
    virtual QCoro::Task<SocialDeletionResult> deleteComment(QString authorId, QString commentId,
                                                            std::optional<QString> roomId);
    virtual QCoro::Task<void> votePoll(bool allowMultiple, int option, QString postId, std::optional<QString> roomId);
    virtual QCoro::Task<void> rsvpEvent(QString postId, std::optional<QString> roomId, QString status);
    virtual QCoro::Task<void> savePost(PostDto post);
    virtual QCoro::Task<void> unsavePost(QString postId);
    virtual std::vector<PostDto> savedPosts() const;
    // Who reacted to the post with which key, in the order the last sync recorded them.
    virtual PostComment::ReactionsByUsers postReactors(const QString& postId) const;
    // Kept in the reporter's own account data; completes once it is written.
    virtual QCoro::Task<void> submitModerationReport(QString postId, QString reason);

    // Story, notification, relation and page actions
    virtual QCoro::Task<QString> publishStory(std::optional<QString> caption, QString mediaUrl);
    virtual QCoro::Task<void> deleteStory(std::optional<QString> authorId, QString storyId);
    // The room of the direct chat with the user, found or made; empty when the client does not hold it.
    virtual QCoro::Task<QString> directChatWith(QString userId);
    virtual QCoro::Task<void> sendText(QString roomId, QString text);
    virtual QCoro::Task<void> connectFriend(QString userId);
    virtual QCoro::Task<void> disconnectFriend(QString userId);
    virtual QCoro::Task<void> followUser(QString userId);
    virtual QCoro::Task<void> unfollowUser(QString userId);
    virtual QCoro::Task<void> loadUserWall(QString userId);
    virtual QCoro::Task<void> loadRoomHistory(QString roomId);
    virtual QCoro::Task<bool> joinPublicCompanyFeed();
    virtual QCoro::Task<bool> leavePublicCompanyFeed();
};

} // namespace tessaly::core
