/*
 * Supplies the feed with session and social data that a test sets directly through public members.
 * Queries answer from those members at once, while each timeline sync is queued in syncs and stays
 * suspended until answerSync() gives it data or a failure. The feed's session and sync listeners
 * are kept here, and enterState() and deliverSync() call them as the live session would.
 * ActionFeedBackend builds on this class for the user's actions.
 */
#pragma once

#include "core/social/feed/feed_backend.h"
#include "core/utils/copy_of.h"
#include "core/utils/pending_answer.h"
#include "platform/matrix/sync_changes.h"
#include "tests/support/next_turn.h"

#include <QPointer>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tessaly::core {

// The session and the social service as a feed test sets them: a clock it moves, a user it switches,
// and timeline syncs that wait until the test answers them.
class FakeFeedBackend : public FeedBackend {
public:
    // Stands still until the test assigns another time, so age and timeout checks do not depend on
    // how fast the test runs.
    QDateTime clock = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000, Qt::UTC);
    // Empty means there is no client, and isLoggedIn() is then false even while loggedIn is true.
    QString userId;
    bool loggedIn = true;
    QSet<QString> knownRooms;
    QSet<QString> socialRooms;
    bool joined = false;
    QStringList friends;
    QStringList following;
    QSet<QString> saved;
    QStringList accountReadIds;
    QSet<QString> deletedComments;
    // Each timeline sync asked for, in order, with the user that was signed in then.
    struct PendingSync {
        QString askedAs;
        // Shared between this record and the suspended sync, so the test can answer through the
        // list while the coroutine waits on the same object.
        std::shared_ptr<PendingAnswer<MatrixSocialTimelineData>> answer;
    };
    std::vector<PendingSync> syncs;
    std::vector<std::vector<PostDto>> republished;
    // Each entry is the room id, a colon and the number of events, and only requests that were
    // granted are listed.
    QStringList historyRequests;
    // What resolving a post id finds, and the ids asked for.
    ResolvedSocialPost resolved;
    QStringList resolvedIds;
    QSet<QString> roomsWithHistory;

    QDateTime now() const override { return clock; }
    QString currentUserId() const override { return userId; }
    bool hasClient() const override { return !userId.isEmpty(); }
    bool isLoggedIn() const override { return loggedIn && hasClient(); }

    QMetaObject::Connection subscribeSessionState(QObject* context,
                                                  std::function<void(MatrixServiceState)> listener) override
    {
        // One context and one listener are kept, so a second subscription replaces the first. The
        // returned connection is empty, and disconnecting it does not remove the listener.
        sessionContext_ = context;
        sessionListener_ = std::move(listener);
        // The listener hears the current state during the subscription itself, before the caller
        // has the returned connection.
        sessionListener_(state_);
        return {};
    }
    std::optional<QMetaObject::Connection> subscribeSyncUpdates(
        QObject*, std::function<void(const platform::matrix::SyncChanges&)> listener) override
    {
        ++syncSubscriptions;
        syncListener_ = std::move(listener);
        // The optional holds a value even though the connection in it is empty, so a caller
        // testing the optional sees a subscription.
        return QMetaObject::Connection();
    }
    bool holdsSocialRoom(const QString& roomId) const override { return socialRooms.contains(roomId); }
    QCoro::Task<bool> requestRoomHistory(QString roomId, int events) override
    {
        // A room without history gives false and leaves no entry in historyRequests.
        if (!roomsWithHistory.contains(roomId))
            co_return false;
        historyRequests << roomId + u':' + QString::number(events);
        co_return true;
    }

    QSet<QString> knownSocialRoomIds() const override { return knownRooms; }
    bool isPublicCompanyFeedJoined() override { return joined; }
    QStringList connectedFriendIds() const override { return friends; }
    QStringList followingUserIds() const override { return following; }
    QSet<QString> savedPostIds() const override { return saved; }
    QStringList readNotificationIdsFromAccountData() const override { return accountReadIds; }
    QSet<QString> deletedCommentIds() const override { return deletedComments; }

    QCoro::Task<MatrixSocialTimelineData> syncTimeline(bool) override
    {
        auto answer = std::make_shared<PendingAnswer<MatrixSocialTimelineData>>();
        // Queued before the wait begins, so the test can find the sync as soon as it has been
        // asked for. The user is copied now, because the test may switch userId while the sync is
        // pending.
        syncs.push_back({userId, answer});
        const std::optional<MatrixSocialTimelineData> data = co_await PendingAnswer<MatrixSocialTimelineData>::wait(answer);
        // An empty answer is how a test makes the sync fail, and the waiting caller receives it as
        // an exception.
        if (!data)
            throw std::runtime_error("the timeline sync failed");
        co_return *data;
    }
    void syncMyCachedPublicPosts(std::vector<PostDto> posts) override { republished.push_back(std::move(posts)); }
    QCoro::Task<ResolvedSocialPost> resolveAndFetchPostById(QString postId, std::optional<QString>) override
    {
        resolvedIds << postId;
        co_return copyOf(resolved);
    }
    void saveReadNotificationIdsToAccountData(QStringList) override {}

    // The session reports a state, as MatrixService does to its listeners.
    void enterState(MatrixServiceState state)
    {
        // Kept even without a listener, so one that subscribes later starts from this state.
        state_ = state;
        // The context pointer becomes null when its object is destroyed, and the listener is then
        // no longer called.
        if (sessionListener_ && sessionContext_)
            sessionListener_(state);
    }
    void deliverSync(const platform::matrix::SyncChanges& changes) const
    {
        if (syncListener_)
            syncListener_(changes);
    }
    // Answers the oldest unanswered timeline sync (none makes it fail) and lets the holder go on.
    void answerSync(std::optional<MatrixSocialTimelineData> data)
    {
        // Syncs are answered in the order they were asked for: with two pending, the first call
        // answers the first and the next call the second. With none pending the data is dropped.
        for (PendingSync& sync : syncs) {
            if (!sync.answer->isAnswered()) {
                sync.answer->answer(std::move(data));
                // Running the queued calls may let the feed ask for another sync, which can
                // reallocate the list. Returning right after it keeps the loop from using its
                // reference again.
                testing::runQueuedCalls();
                return;
            }
        }
    }
    int unansweredSyncs() const
    {
        return int(std::count_if(syncs.begin(), syncs.end(), [](const PendingSync& s) { return !s.answer->isAnswered(); }));
    }

    // Counts the subscriptions made, which shows a test whether the feed subscribed more than
    // once.
    int syncSubscriptions = 0;

private:
    MatrixServiceState state_ = MatrixServiceState::uninitialized;
    QPointer<QObject> sessionContext_;
    std::function<void(MatrixServiceState)> sessionListener_;
    std::function<void(const platform::matrix::SyncChanges&)> syncListener_;
};

} // namespace tessaly::core
