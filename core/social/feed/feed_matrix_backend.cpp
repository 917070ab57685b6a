/*
 * Answers the feed's questions and carries out its requests by forwarding them to the process-wide
 * MatrixService and MatrixSocialService. The object holds no state of its own, so an answer
 * reflects the session at the moment of the call, and two calls in a row can see different
 * accounts. Timeline, history and post lookups are awaited by the caller, while the cached posts
 * and the read notification ids are handed over in the background.
 */
#include "core/social/feed/feed_backend.h"

#include "core/matrix/matrix_service.h"
#include "core/services/guarded_zone.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/sync_changes.h"

namespace tessaly::core {
namespace {

// Over the process's Matrix session and social network service.
class MatrixFeedBackend : public FeedBackend {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }

    // Empty when the service has no user id, so callers test for an empty string instead of an
    // optional.
    QString currentUserId() const override { return MatrixService::instance().userId().value_or(QString()); }
    bool hasClient() const override { return MatrixService::instance().clientOrNull() != nullptr; }
    bool isLoggedIn() const override { return MatrixService::instance().isLoggedIn(); }

    QMetaObject::Connection subscribeSessionState(QObject* context,
                                                  std::function<void(MatrixServiceState)> listener) override
    {
        return MatrixService::instance().subscribeState(context, std::move(listener));
    }

    // The connection is tied to the client object present at the time of the call, so a later
    // client needs a new subscription. Without a client nothing is connected and the result is
    // empty. Destroying the context ends the connection as well.
    std::optional<QMetaObject::Connection> subscribeSyncUpdates(
        QObject* context, std::function<void(const platform::matrix::SyncChanges&)> listener) override
    {
        auto* client = MatrixService::instance().clientOrNull();
        if (!client)
            return std::nullopt;
        return QObject::connect(client, &platform::matrix::MatrixClient::synced, context, std::move(listener));
    }

    // False also when there is no client or the client does not know the room, so false alone does
    // not show that the room is of another kind.
    bool holdsSocialRoom(const QString& roomId) const override
    {
        auto* client = MatrixService::instance().clientOrNull();
        const auto room = client ? client->getRoomById(roomId.toStdString()) : std::nullopt;
        return room && MatrixSocialService::isSocialRoom(*room);
    }

    QCoro::Task<bool> requestRoomHistory(QString roomId, int events) override
    {
        co_return co_await social().requestRoomHistory(roomId.toStdString(), events);
    }

    QSet<QString> knownSocialRoomIds() const override { return MatrixSocialService::getKnownSocialRoomIds(); }
    bool isPublicCompanyFeedJoined() override { return social().isPublicCompanyFeedJoined(); }
    QStringList connectedFriendIds() const override { return MatrixSocialService::getConnectedFriendIds(); }
    QStringList followingUserIds() const override { return MatrixSocialService::getFollowingUserIds(); }

    QSet<QString> savedPostIds() const override
    {
        QSet<QString> ids;
        for (const PostDto& post : MatrixSocialService::loadSavedPostsFromAccountData())
            ids.insert(post.id());
        return ids;
    }

    QStringList readNotificationIdsFromAccountData() const override
    {
        return MatrixSocialService::loadReadNotificationIdsFromAccountData();
    }

    QSet<QString> deletedCommentIds() const override { return MatrixSocialService::loadDeletedCommentIdsFromAccountData(); }

    QCoro::Task<MatrixSocialTimelineData> syncTimeline(bool deepHistory) override
    {
        co_return co_await social().syncTimeline(deepHistory);
    }

    // Started without waiting, so the caller learns neither when it ends nor whether it succeeded.
    void syncMyCachedPublicPosts(std::vector<PostDto> posts) override
    {
        spawn(social().syncMyCachedPublicPosts(std::move(posts)));
    }

    QCoro::Task<ResolvedSocialPost> resolveAndFetchPostById(QString postId, std::optional<QString> roomHint) override
    {
        co_return co_await social().resolveAndFetchPostById(std::move(postId), std::move(roomHint));
    }

    void saveReadNotificationIdsToAccountData(QStringList ids) override
    {
        spawn(social().saveReadNotificationIdsToAccountData(std::move(ids)));
    }

private:
    static MatrixSocialService& social() { return MatrixSocialService::instance(); }
};

} // namespace

// Each call makes a new object, but all of them work on the same two services and so see the same
// session.
std::shared_ptr<FeedBackend> FeedBackend::matrix()
{
    return std::make_shared<MatrixFeedBackend>();
}

} // namespace tessaly::core
