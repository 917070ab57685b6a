#pragma once

#include "core/matrix/matrix_service_state.h"
#include "core/matrix/matrix_social_service/matrix_social_service.h"
#include "core/matrix/matrix_social_service/records/social_timeline_data.h"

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
    // Asks the server for that many older events of a held room; false when the room is not held or
    // its history has no more. Raises when the request failed.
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

    // Story, notification, relation and page actions
};

} // namespace tessaly::core
