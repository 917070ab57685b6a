#pragma once

#include "core/social/feed/feed_backend.h"
#include "core/social/feed/feed_cache_writer.h"
#include "core/social/feed/feed_device_cache.h"
#include "core/social/feed/feed_action_rules.h"
#include "core/social/feed/feed_state.h"
#include "platform/state/computed.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QPointer>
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
    // A feed sync is running; a request now only asks for one more after it.
    bool isSyncRunning() const { return syncRunning_; }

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
    // Awaited actions raise what the service or the feed refused (feedActionErrorText gives the text to
    // show); a refusal leaves the state as it was or puts back what that action changed.
    struct PostOptions {
        std::optional<SocialEventData> eventData;
        std::optional<QString> feeling;
        QList<SocialFileAttachment> fileAttachments;
        QStringList hashtags; // those of the text when empty
        std::optional<QString> location;
        QStringList mediaTypes;
        QStringList mediaUrls;
        QStringList mentions;
        std::optional<SocialPollData> pollData;
        std::optional<QString> targetGroupName;
        std::optional<QString> targetGroupRoomId;
        std::optional<QString> visibility; // "FRIENDS", "PRIVATE", else the public flag decides
    };
    struct CommentOptions {
        std::optional<QString> imageUrl;
        QStringList mentions;
    };
    QCoro::Task<void> createPost(QString text, bool isPublic, PostOptions options = {});
    QCoro::Task<void> editPost(QString postId, QString text, QStringList mediaUrls, QStringList mediaTypes,
                               QList<SocialFileAttachment> fileAttachments);
    QCoro::Task<SocialDeletionResult> deletePost(QString postId);
    // Until the next sync that carries the post.
    void hidePost(const QString& postId);
    // Shown at once and sent in the background; a refused send takes the change back and says so
    // through actionFailed.
    void reactPost(const QString& postId, ReactionType reaction);
    void reactComment(const QString& postId, const QString& commentId, ReactionType reaction);
    QCoro::Task<void> addComment(QString postId, QString text, std::optional<QString> replyToAuthorName = std::nullopt,
                                 std::optional<QString> replyToCommentId = std::nullopt, CommentOptions options = {});
    QCoro::Task<void> editComment(QString postId, QString commentId, QString text);
    QCoro::Task<SocialDeletionResult> deleteComment(QString postId, QString commentId);
    QCoro::Task<void> votePoll(QString postId, int optionIndex);
    QCoro::Task<void> rsvpEvent(QString postId, QString status);
    // Counted on this device only.
    void incrementShareCount(const QString& postId);
    bool isPostSaved(const QString& postId) const;
    // Whether the post is saved afterwards.
    QCoro::Task<bool> toggleSavePost(QString postId);
    QCoro::Task<void> savePost(QString postId);
    QCoro::Task<void> unsavePost(QString postId);
    // The account's bookmarks, else the state's posts among the saved ids.
    std::vector<PostDto> getSavedPosts() const;
    // A background action the service refused, with the text to show.
    Q_SIGNAL void actionFailed(const QString& message);

    // Story, notification, relation and page actions
    QCoro::Task<void> createStory(std::optional<QString> caption, QString mediaUrl);
    void markStoryAsViewed(const QString& storyId);
    // A heart for the story, and unless it is the user's own a direct message to its author.
    QCoro::Task<void> replyToStory(StoryItem story, QString reply);
    // Never fails.
    QCoro::Task<void> reactToStory(StoryItem story, QString emoji);
    // A refused deletion puts the story back and raises.
    QCoro::Task<void> deleteStory(QString storyId);
    void markNotificationAsRead(const QString& notificationId);
    void markAllNotificationsAsRead();
    void markPostNotificationsAsRead(const QString& postId);
    // Each changes the relation, reads the friend or followed ids again and refreshes the feed.
    QCoro::Task<void> connectFriend(QString userId);
    QCoro::Task<void> disconnectFriend(QString userId);
    QCoro::Task<void> followUser(QString userId);
    QCoro::Task<void> unfollowUser(QString userId);
    // Loads another user's wall or a wall room's history, then syncs the feed.
    QCoro::Task<void> syncUserWall(QString userId);
    QCoro::Task<void> syncGroupWall(QString roomId);
    // The loading flag is cleared on every way out.
    QCoro::Task<void> joinPublicCompanyFeed();
    QCoro::Task<void> leavePublicCompanyFeed();
    // Any text; an unknown one shows every post.
    void setFilter(const QString& filter);
    // "LATEST" or "RANKED"; anything else is ignored.
    void setSortMode(const QString& mode);

private:
    // The holder and account an action began for; its result is dropped when the holder ended or another
    // account was activated meanwhile.
    struct ActionAccount {
        QPointer<const FeedNotifier> holder;
        std::optional<QString> userId;
        int generation = 0;
    };
    ActionAccount actionAccount() const;
    // Static: asked after a wait, before anything of the holder is touched.
    static bool isActionAccount(const ActionAccount& account);
    // Who a post or comment is attributed to without a signed-in user.
    static QString placeholderAuthorId();
    struct CommentAuthor {
        QString name;
        std::optional<QString> avatarUrl;
    };
    QCoro::Task<CommentAuthor> ownCommentAuthor(ActionAccount account, QString me, std::optional<QString> roomId);
    QCoro::Task<void> sendPostReaction(PostDto before, PostReactionChange change, ReactionType reaction);
    QCoro::Task<void> sendCommentReaction(QString postId, PostComment before, CommentReactionChange change,
                                          ReactionType reaction);
    // The undo's post in place of the current one, when it gives one and the account is the action's.
    void restorePost(const ActionAccount& account, const QString& postId,
                     const std::function<std::optional<PostDto>(const PostDto&)>& undo);
    // The post's comments, and its count when given.
    void replaceComments(const QString& postId, const QList<PostComment>& comments,
                         std::optional<qint64> commentsCount = std::nullopt);
    void dropOptimisticComment(const ActionAccount& account, const QString& postId, const QString& commentId);
    void markNotificationsRead(QStringList ids, const std::function<bool(const SocialNotificationItem&)>& selects);
    QCoro::Task<void> syncAfterWallLoad(ActionAccount account);
    // Awaits the relation change, then reads the friend (or followed) ids again and refreshes.
    QCoro::Task<void> changeRelation(QCoro::Task<void> change, ActionAccount account, bool friends);
    // Shows the vote or event answer at once; a refused send takes it back and raises.
    QCoro::Task<void> sendPostAnswer(PostDto before, PostDto answered, std::function<QCoro::Task<void>()> send);

public:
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
    // Queued for the worker that writes them, after the writes queued before; whenCachesWritten tells
    // when they are on the device.
    void _savePosts(QList<PostDto> posts, std::optional<QString> userId = std::nullopt);
    void _saveComments(QHash<QString, QList<PostComment>> comments, std::optional<QString> userId = std::nullopt);
    void _saveStories(QList<StoryItem> stories, std::optional<QString> userId = std::nullopt);
    // Returns once every cache write queued so far was written or dropped.
    QCoro::Task<void> whenCachesWritten() { return writer_.whenWritten(); }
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
    void writeCache(const QString& baseKey, const std::optional<QString>& userId, std::function<QByteArray()> text);
    void dispose();

    std::shared_ptr<FeedBackend> backend_;
    FeedDeviceCache cache_;
    // Shares cache_'s keys.
    FeedCacheWriter writer_{cache_};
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
    // Counts the syncs merged into the state, so a cache read that a sync
    // overtook does not put older posts over newer ones.
    int syncsMerged_ = 0;
};

// The process's feed holder, started on first read and kept until the container ends.
extern const platform::Provider<FeedNotifier> feedProvider;
// The feed's post with that id, or none; computed again on every state.
extern const platform::Family<platform::Computed<std::optional<PostDto>>> postDetailProvider;

} // namespace tessaly::core
