#pragma once

#include "core/feed/feed_backend.h"
#include "core/feed/feed_device_cache.h"
#include "core/feed/feed_state.h"
#include "platform/state/computed.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
struct SyncChanges;
}

namespace tessaly::core {

// Which account a feed sync is for, and whether the user asked for it.
struct FeedSyncRequest {
    std::optional<QString> userId; // the active user when none
    std::optional<int> generation; // the current one when none
    bool isUserRefresh = false;
};

// The one holder of the feed's state for the process, activated again for each account that signs in.
// Every asynchronous step remembers the account and generation it began for and drops its result
// when another account was activated meanwhile.
class FeedNotifier : public platform::Observable {
    Q_OBJECT
public:
    // Without a backend: the app's, over the Matrix session.
    explicit FeedNotifier(std::shared_ptr<FeedBackend> backend = nullptr);
    ~FeedNotifier() override;

    // Activates the current client's account and follows the session; feedProvider calls it once.
    // A holder that is never started only shows the states set on it.
    void start();

    const FeedState& state() const { return state_; }
    // Replaces the state whole; announces only real changes. Tests put their states in this way.
    void setState(FeedState state);
    void changeState(FeedState::Changes changes) { setState(state_.copyWith(std::move(changes))); }

    // The signed-in client's user id, empty without one: whose posts count as own.
    QString me() const;
    std::vector<PostDto> filteredPosts() const { return state_.filteredPosts(me()); }
    int unreadNotificationsCount() const { return state_.unreadNotificationsCount(); }
    bool hasUnreadFeedContent() const { return state_.hasUnreadFeedContent(me()); }

    const std::optional<QString>& activeUserId() const { return activeUserId_; }
    int accountGeneration() const { return generation_; }
    FeedBackend& backend() const { return *backend_; }

    // --- sync and merge
    // A sync asked for by the user; the state shows loading until it ends.
    QCoro::Task<void> refresh();
    // The post of the state, else what the service finds for the id; a found post joins the state.
    QCoro::Task<ResolvedSocialPost> ensurePostLoaded(QString postId, std::optional<QString> roomHint = std::nullopt);
    // Older history of at most 4 rooms, 60 events each, then a sync.
    QCoro::Task<void> fetchCommentsForPost(QString postId, std::optional<QString> preferredRoomId = std::nullopt);

    // --- device flags
    void markFeedAsSeen();
    // Raises std::runtime_error when the preferences could not be written.
    void dismissOptInBanner();

    // Post and comment actions

    // Story, notification, relation and page actions

    // --- shared by the feed's operations
    using SyncRequest = FeedSyncRequest;
    // One at a time: a request while one runs asks for exactly one more, for that run's account.
    // Never fails toward the caller.
    QCoro::Task<void> _syncFromMatrix(SyncRequest request = {});
    bool _hasSocialUpdateInSync(const platform::matrix::SyncChanges& update) const;
    bool _isCurrentAccount(const QString& userId, int generation) const;
    // The active user's id (or the given one), trimmed, with everything but ASCII letters, digits and
    // "_" made "_"; none for a blank id.
    std::optional<QString> _userPrefixFor(const std::optional<QString>& userId = std::nullopt) const;
    // base + "_" + the prefix; none without a prefix, and then nothing is read or written.
    std::optional<QString> _keyForCurrentUser(const QString& baseKey,
                                              const std::optional<QString>& userId = std::nullopt) const;
    // Each writes the whole collection for the user (the active one when none); failures are ignored.
    QCoro::Task<void> _savePosts(QList<PostDto> posts, std::optional<QString> userId = std::nullopt);
    QCoro::Task<void> _saveComments(QHash<QString, QList<PostComment>> comments,
                                    std::optional<QString> userId = std::nullopt);
    QCoro::Task<void> _saveStories(QList<StoryItem> stories, std::optional<QString> userId = std::nullopt);
    // The latest 500 on the device; the account data follows without waiting.
    void _persistLocalReadNotificationsOnly(const QStringList& ids);
    void _persistReadNotifications(const QStringList& ids);

    // Starts a step without waiting; its failure is only logged.
    static void launch(QCoro::Task<void> task);

private:
    void _activateAccount(const std::optional<QString>& userId);
    QCoro::Task<void> _initFeed(int generation, QString userId);
    void _listenToMatrixEvents();
    void _listenToSyncStream();
    void onSessionState(MatrixServiceState state);
    QCoro::Task<void> writeCache(QString baseKey, QString text, std::optional<QString> userId);
    void dispose();

    std::shared_ptr<FeedBackend> backend_;
    FeedDeviceCache cache_;
    FeedState state_;
    std::optional<QString> activeUserId_;
    int generation_ = 0;
    QMetaObject::Connection stateSubscription_;
    QMetaObject::Connection syncSubscription_;
    QTimer debounce_;
    // The account of the sync updates that armed the timer.
    QString debounceUserId_;
    int debounceGeneration_ = 0;
    bool syncRunning_ = false;
    bool rerunRequested_ = false;
};

// The process's feed holder, started on first read and kept until the container ends.
extern const platform::Provider<FeedNotifier> feedProvider;
// The feed's post with that id, or none; computed again on every state.
extern const platform::Family<platform::Computed<std::optional<PostDto>>> postDetailProvider;

} // namespace tessaly::core
