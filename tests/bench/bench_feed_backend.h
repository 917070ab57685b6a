#pragma once

#include "core/social/feed/feed_backend.h"
#include "platform/state/provider_container.h"

#include <QElapsedTimer>
#include <QObject>
#include <QCoroTask>
#include <functional>
#include <memory>

namespace tessaly::core {
class FeedNotifier;
}

namespace tessaly::bench {

// The app's feed backend, passed through, that tells when a timeline sync the feed asked for has
// been merged into the feed's state. The holder merges as soon as the sync's answer comes back,
// before the event loop runs again: the first state change after an answer is its merge, and a
// merge that changed nothing is known by the next turn of the event loop.
class BenchFeedBackend : public QObject,
                         public core::FeedBackend,
                         public std::enable_shared_from_this<BenchFeedBackend> {
    Q_OBJECT
public:
    BenchFeedBackend();

    int mergedSyncs() const { return mergedSyncs_; }
    // Called on each change of the holder's state; true when it was a merge: a change while an
    // answer waits.
    bool stateChanged();
    // When the first timeline sync was asked of the service and when it answered, in milliseconds
    // since this backend was made; -1 before.
    double firstSyncAskedMs() const { return firstAskedMs_; }
    double firstSyncAnsweredMs() const { return firstAnsweredMs_; }

    QDateTime now() const override { return app_->now(); }
    QString currentUserId() const override { return app_->currentUserId(); }
    bool hasClient() const override { return app_->hasClient(); }
    bool isLoggedIn() const override { return app_->isLoggedIn(); }
    QMetaObject::Connection subscribeSessionState(QObject* context,
                                                  std::function<void(core::MatrixServiceState)> listener) override
    {
        return app_->subscribeSessionState(context, std::move(listener));
    }
    std::optional<QMetaObject::Connection> subscribeSyncUpdates(
        QObject* context, std::function<void(const platform::matrix::SyncChanges&)> listener) override
    {
        return app_->subscribeSyncUpdates(context, std::move(listener));
    }
    bool holdsSocialRoom(const QString& roomId) const override { return app_->holdsSocialRoom(roomId); }
    QCoro::Task<bool> requestRoomHistory(QString roomId, int events) override
    {
        return app_->requestRoomHistory(std::move(roomId), events);
    }
    QSet<QString> knownSocialRoomIds() const override { return app_->knownSocialRoomIds(); }
    bool isPublicCompanyFeedJoined() override { return app_->isPublicCompanyFeedJoined(); }
    QStringList connectedFriendIds() const override { return app_->connectedFriendIds(); }
    QStringList followingUserIds() const override { return app_->followingUserIds(); }
    QSet<QString> savedPostIds() const override { return app_->savedPostIds(); }
    QStringList readNotificationIdsFromAccountData() const override
    {
        return app_->readNotificationIdsFromAccountData();
    }
    QSet<QString> deletedCommentIds() const override { return app_->deletedCommentIds(); }
    QCoro::Task<core::MatrixSocialTimelineData> syncTimeline(bool deepHistory) override;
    void syncMyCachedPublicPosts(std::vector<core::PostDto> posts) override
    {
        app_->syncMyCachedPublicPosts(std::move(posts));
    }
    QCoro::Task<core::ResolvedSocialPost> resolveAndFetchPostById(QString postId,
                                                                  std::optional<QString> roomHint) override
    {
        return app_->resolveAndFetchPostById(std::move(postId), std::move(roomHint));
    }
    void saveReadNotificationIdsToAccountData(QStringList ids) override
    {
        app_->saveReadNotificationIdsToAccountData(std::move(ids));
    }

Q_SIGNALS:
    void syncMerged();

private:
    std::shared_ptr<core::FeedBackend> app_;
    void merged();

    int mergedSyncs_ = 0;
    bool answerPending_ = false;
    QElapsedTimer clock_;
    double firstAskedMs_ = -1;
    double firstAnsweredMs_ = -1;
};

// A feed holder over a BenchFeedBackend in place of the container's own, started at once as the
// app's frame starts it; watch sees the holder before it starts.
BenchFeedBackend& installBenchFeed(platform::ProviderContainer& providers,
                                   const std::function<void(core::FeedNotifier&)>& watch = {});
// True once the holder merged a sync's answer, at most two minutes on.
QCoro::Task<bool> firstSyncMerged(BenchFeedBackend& backend);
// Returns once what the start set going has settled: cachesRestored set, and 3 s without another
// merged sync (the session's and the caches' syncs, with the cache writes after each); at most two
// minutes.
QCoro::Task<void> feedSettled(BenchFeedBackend& backend, const bool& cachesRestored);

} // namespace tessaly::bench
