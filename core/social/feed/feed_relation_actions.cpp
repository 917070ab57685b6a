/*
 * Changes whom the user is connected to and which walls and feeds are loaded, then brings the feed
 * up to date. Friend and follow actions share changeRelation, which copies the backend's lists
 * into the state before it refreshes. Wall loads end in a sync of their own, after a short wait
 * for one already running. As with post actions, an ActionAccount taken at the start decides after
 * an await whether the result may still be shown.
 */
#include "core/social/feed/feed_notifier.h"

#include <QCoroTimer>

#include <chrono>

namespace tessaly::core {
namespace {

constexpr int kSyncWaitRounds = 20;
// Together with the 20 rounds this makes a wait of at most about 2 seconds.
constexpr std::chrono::milliseconds kSyncWaitStep(100);

} // namespace

// Holds back a failure until the state has been updated, then throws it on; the refresh runs only
// after success. The friends flag picks which of the two id lists is read again.
QCoro::Task<void> FeedNotifier::changeRelation(QCoro::Task<void> change, ActionAccount account, bool friends)
{
    std::exception_ptr failure;
    try {
        co_await std::move(change);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!isActionAccount(account)) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    // What the change got done shows even when it did not finish.
    if (friends)
        changeState({.connectedFriendIds = backend_->connectedFriendIds()});
    else
        changeState({.followingUserIds = backend_->followingUserIds()});
    if (failure)
        std::rethrow_exception(failure);
    co_await refresh();
}

QCoro::Task<void> FeedNotifier::connectFriend(QString userId)
{
    // The account is taken before the backend call, because a QCoro task starts running as soon as
    // it is called, ahead of changeRelation's own body.
    const ActionAccount account = actionAccount();
    return changeRelation(backend_->connectFriend(std::move(userId)), account, true);
}

QCoro::Task<void> FeedNotifier::disconnectFriend(QString userId)
{
    const ActionAccount account = actionAccount();
    return changeRelation(backend_->disconnectFriend(std::move(userId)), account, true);
}

QCoro::Task<void> FeedNotifier::followUser(QString userId)
{
    const ActionAccount account = actionAccount();
    return changeRelation(backend_->followUser(std::move(userId)), account, false);
}

QCoro::Task<void> FeedNotifier::unfollowUser(QString userId)
{
    const ActionAccount account = actionAccount();
    return changeRelation(backend_->unfollowUser(std::move(userId)), account, false);
}

QCoro::Task<void> FeedNotifier::syncUserWall(QString userId)
{
    const ActionAccount account = actionAccount();
    co_await backend_->loadUserWall(userId);
    if (isActionAccount(account))
        co_await syncAfterWallLoad(account);
}

QCoro::Task<void> FeedNotifier::syncGroupWall(QString roomId)
{
    const ActionAccount account = actionAccount();
    co_await backend_->loadRoomHistory(roomId);
    if (isActionAccount(account))
        co_await syncAfterWallLoad(account);
}

// Waits while a sync is running, then starts one whether or not the other has ended. The account
// is checked after every sleep, before syncRunning_ is read again, since the notifier may have
// gone in the meantime.
QCoro::Task<void> FeedNotifier::syncAfterWallLoad(ActionAccount account)
{
    // A running sync may have read the rooms before the wall's history came: give it a moment to end.
    for (int round = 0; round < kSyncWaitRounds && syncRunning_; ++round) {
        co_await QCoro::sleepFor(kSyncWaitStep);
        if (!isActionAccount(account))
            co_return;
    }
    const QString userId = activeUserId_.value_or(backend_->currentUserId());
    SyncRequest request{.userId = userId, .generation = generation_, .isUserRefresh = true};
    co_await _syncFromMatrix(std::move(request));
}

QCoro::Task<void> FeedNotifier::joinPublicCompanyFeed()
{
    const ActionAccount account = actionAccount();
    changeState({.isLoading = true});
    try {
        const bool accepted = co_await backend_->joinPublicCompanyFeed();
        if (!isActionAccount(account))
            co_return;
        // Thrown inside the try, so a refusal takes the same way out as an error and the loading
        // flag is cleared.
        if (!accepted)
            throw std::runtime_error("Không thể tham gia Bảng tin Nội bộ Orvex.");
        // The key is missing when there is no user to store for; then nothing is written and
        // joining still goes on.
        if (const std::optional<QString> banner = _keyForCurrentUser(feed_cache_key::optInBanner))
            FeedDeviceCache::writeBool(*banner, true);
        if (const std::optional<QString> joined = _keyForCurrentUser(feed_cache_key::publicFeedJoined))
            FeedDeviceCache::writeBool(*joined, true);
        if (isActionAccount(account)) {
            changeState({.isPublicFeedJoined = true, .isOptInDismissed = true});
            co_await refresh();
        }
    } catch (...) {
        // After an account switch the flag belongs to the new account's loading, so it is left
        // alone.
        if (isActionAccount(account))
            changeState({.isLoading = false});
        throw;
    }
    // A refresh that only asked the running sync for another leaves the flag to this one.
    if (isActionAccount(account))
        changeState({.isLoading = false});
}

QCoro::Task<void> FeedNotifier::leavePublicCompanyFeed()
{
    const ActionAccount account = actionAccount();
    changeState({.isLoading = true});
    try {
        // Written before the backend is asked, so the choice holds on this device even if that
        // call fails.
        if (const std::optional<QString> joined = _keyForCurrentUser(feed_cache_key::publicFeedJoined))
            FeedDeviceCache::writeBool(*joined, false);
    } catch (...) {
        // Nothing has been awaited yet, so no account check is needed here.
        changeState({.isLoading = false});
        throw;
    }
    try {
        co_await backend_->leavePublicCompanyFeed();
    } catch (const std::exception&) {
        // Left on this device all the same; the service keeps the choice for the next sync.
    }
    if (!isActionAccount(account))
        co_return;
    changeState({.isPublicFeedJoined = false});
    co_await refresh();
    if (isActionAccount(account))
        changeState({.isLoading = false});
}

// Any text is accepted: a filter that matches none of the known names shows all posts.
void FeedNotifier::setFilter(const QString& filter)
{
    changeState({.currentFilter = filter});
}

void FeedNotifier::setSortMode(const QString& mode)
{
    // An unknown mode is ignored and the present order stays.
    if (mode == feed_sort::latest || mode == feed_sort::ranked)
        changeState({.sortMode = mode});
}

} // namespace tessaly::core
