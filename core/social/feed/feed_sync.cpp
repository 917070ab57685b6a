/*
 * Decides whether a Matrix sync concerns the feed and rebuilds the feed state from the timeline
 * the backend reads. refresh and fetchCommentsForPost lead to _syncFromMatrix, which lets one run
 * work at a time and folds requests made meanwhile into one further run. ensurePostLoaded adds a
 * single post by its id and then starts the comment fetch, which asks rooms for older events
 * before it syncs. The notifier or the account may be gone after a wait, so a QPointer, the user
 * id and the generation are tested before results enter the state.
 */
#include "core/social/feed/feed_merge.h"
#include "core/social/feed/feed_notifier.h"

#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/sync_changes.h"

#include <QPointer>

#include <algorithm>

namespace tessaly::core {
namespace {

// Bounds one comment fetch: up to 4 rooms that answer with true, each asked with a count of 60, so
// 240 at most from those rooms.
constexpr int kCommentHistoryRooms = 4;
constexpr int kCommentHistoryEvents = 60;

// The closing dots matter: "app.social.post" matches, while "app.socialite" doesn't.
bool isSocialEventType(const std::string& type)
{
    return type.starts_with("app.social.") || type.starts_with("im.veska.");
}

// Finds social content inside events of an ordinary type, such as a message with an
// "im.veska.post" key. target_author_id counts on a reaction only; on another type of event it
// decides nothing.
bool carriesSocialPayload(const platform::matrix::StoredEvent& event)
{
    const auto& content = event.content;
    if (!content.is_object())
        return false;
    for (const char* key : {"im.veska.post", "im.veska.comment", "im.veska.story", "post_id"}) {
        if (content.contains(key))
            return true;
    }
    return event.type == "m.reaction" && content.contains("target_author_id");
}

} // namespace

bool FeedNotifier::_hasSocialUpdateInSync(const platform::matrix::SyncChanges& update) const
{
    try {
        const QSet<QString> known = backend_->knownSocialRoomIds();
        // The rooms and groups that the held posts name. An event there may concern one of these
        // posts even when its content shows no social key.
        QSet<QString> feedRooms;
        for (const PostDto& post : state_.posts) {
            for (const std::optional<QString>& id : {post.roomId(), post.groupId()}) {
                if (id && !id->isEmpty())
                    feedRooms.insert(*id);
            }
        }
        for (const platform::matrix::RoomChanges& room : update.rooms) {
            if (room.membership != "join")
                continue;
            const QString roomId = QString::fromStdString(room.roomId);
            // In a known social room any change is enough, even one with an empty timeline.
            if (known.contains(roomId) || backend_->holdsSocialRoom(roomId))
                return true;
            for (const platform::matrix::StoredEvent& event : room.timeline) {
                if (isSocialEventType(event.type) || carriesSocialPayload(event))
                    return true;
                // An encrypted event doesn't show its real type, so it counts where a held post
                // lives. Counting it in every room would make each encrypted chat message start a
                // sync.
                if (feedRooms.contains(roomId) && (event.type == "m.reaction" || event.type == "m.room.encrypted"))
                    return true;
            }
        }
        // The prefix is narrower than for events: account data such as "im.veska.user_metadata"
        // would pass isSocialEventType but isn't a reason to sync here.
        for (const auto& [type, content] : update.accountData) {
            if (type.starts_with("app.social.") || type.starts_with("im.veska.social."))
                return true;
        }
        return false;
    } catch (...) {
        // An update that can't be judged counts as relevant: that costs a needless sync at worst,
        // while false could leave the feed stale.
        return true;
    }
}

QCoro::Task<void> FeedNotifier::_syncFromMatrix(SyncRequest request)
{
    // Both values are fixed before the first wait, so _isCurrentAccount can later tell whether the
    // result still belongs to the account that asked. A request without them means the current
    // account.
    const QString userId = request.userId.value_or(activeUserId_.value_or(QString())).trimmed();
    const int generation = request.generation.value_or(generation_);
    // Three requests during one run set the same flag and so bring one more run, not three. Their
    // callers continue at once, before that run has started.
    if (syncRunning_) {
        rerunRequested_ = true;
        co_return;
    }
    syncRunning_ = true;
    // The holder may end while a step waits.
    const QPointer<FeedNotifier> self(this);
    try {
        if (backend_->isLoggedIn() && _isCurrentAccount(userId, generation)) {
            if (request.isUserRefresh)
                changeState({.isLoading = true});
            const bool joined = backend_->isPublicCompanyFeedJoined();
            const QStringList friendIds = backend_->connectedFriendIds();
            const QStringList followingIds = backend_->followingUserIds();
            const QSet<QString> savedIds = backend_->savedPostIds();
            const MatrixSocialTimelineData result = co_await backend_->syncTimeline(request.isUserRefresh);
            // With the notifier gone no member may be touched, not even syncRunning_.
            if (!self)
                co_return;
            // After an account change the result is dropped, but control still reaches the reset
            // of syncRunning_ below; leaving early would block every later sync.
            if (_isCurrentAccount(userId, generation)) {
                const QString me = backend_->currentUserId();
                if (!me.isEmpty() && !state_.posts.isEmpty()) {
                    // Posts the sync found deleted are not published again.
                    std::vector<PostDto> posts;
                    for (const PostDto& post : state_.posts) {
                        if (!result.hides(post.id(), post.author().matrixId()))
                            posts.push_back(post);
                    }
                    backend_->syncMyCachedPublicPosts(std::move(posts));
                }
                // Merges into state_ as it stands after the wait, so changes the user made in the
                // meantime are part of the input.
                feed_merge::Merged merged =
                    feed_merge::mergeTimeline(state_, result, me, backend_->now(), backend_->deletedCommentIds());
                // Joins the ids this device holds with those in account data, so a notification
                // recorded there as read shows as read here too. The items of the result take
                // their marks from this joined list.
                const QStringList readIds = unitedIds(state_.readNotificationIds, backend_->readNotificationIdsFromAccountData());
                const QSet<QString> read(readIds.cbegin(), readIds.cend());
                QList<SocialNotificationItem> notifications;
                for (const SocialNotificationItem& item : result.notifications)
                    notifications.append(item.copyWith(read.contains(item.id())));
                // The joined list only ever adds to the held one, which has no repeats, so a
                // greater size means that account data brought new ids. Otherwise there is nothing
                // to write.
                const bool moreRead = readIds.size() > state_.readNotificationIds.size();
                const QList<StoryItem> stories = feed_merge::keepViewedMarks(state_.stories, result.stories);
                QList<PostDto> readWallPosts = result.readWallPosts;
                // A post that the merged feed holds leaves the wall list, so no id stands in both.
                readWallPosts.removeIf([&merged](const PostDto& post) {
                    return std::any_of(merged.posts.cbegin(), merged.posts.cend(),
                                       [&post](const PostDto& held) { return held.id() == post.id(); });
                });
                // fetchCommentsForPost reads zero here as a sign that no sync has filled the state
                // yet.
                ++syncsMerged_;
                changeState({.posts = merged.posts,
                             .readWallPosts = readWallPosts,
                             .stories = stories,
                             .commentsByPost = merged.commentsByPost,
                             .isLoading = false,
                             .isPublicFeedJoined = joined,
                             .connectedFriendIds = friendIds,
                             .followingUserIds = followingIds,
                             .savedPostIds = savedIds,
                             .notifications = notifications,
                             .readNotificationIds = readIds});
                if (moreRead)
                    _persistLocalReadNotificationsOnly(readIds);
                // Written on a worker while the cards of the new state are drawn.
                _savePosts(merged.posts, userId);
                _saveStories(stories, userId);
                _saveComments(merged.commentsByPost, userId);
            }
        }
    } catch (...) {
        // The error ends here, so whoever awaits refresh sees it finish normally after a failed
        // sync.
        debugConsole(QStringLiteral("⚠️ _syncFromMatrix error: ") + describeError(std::current_exception()));
        if (!self)
            co_return;
        // This run raised isLoading only for a user's refresh, so only then is there something to
        // take back.
        if (_isCurrentAccount(userId, generation) && request.isUserRefresh)
            changeState({.isLoading = false});
    }
    // Must come before the launch below: a new run that found this still true would just set the
    // rerun flag and end.
    syncRunning_ = false;
    if (rerunRequested_) {
        rerunRequested_ = false;
        launch(_syncFromMatrix({.userId = userId, .generation = generation}));
    }
}

QCoro::Task<void> FeedNotifier::refresh()
{
    co_await _syncFromMatrix({.isUserRefresh = true});
}

QCoro::Task<ResolvedSocialPost> FeedNotifier::ensurePostLoaded(QString postId, std::optional<QString> roomHint)
{
    const QString id = postId.trimmed();
    if (id.isEmpty())
        co_return ResolvedSocialPost{};
    // A post already held is returned without asking the backend and without fetching its comments
    // again.
    for (const PostDto& post : state_.posts) {
        if (post.id() == id)
            co_return ResolvedSocialPost{.post = post};
    }
    const QPointer<FeedNotifier> self(this);
    ResolvedSocialPost found = co_await backend_->resolveAndFetchPostById(id, roomHint);
    if (self && found.post) {
        const PostDto& post = *found.post;
        // Searched a second time because a sync may have added the post during the wait.
        const bool held = std::any_of(state_.posts.cbegin(), state_.posts.cend(),
                                      [&post](const PostDto& p) { return p.id() == post.id(); });
        if (!held) {
            // The fetched post may be older than those held, so putting it in front isn't enough:
            // the sort restores the newest-first order.
            QList<PostDto> posts = feed_merge::deduplicatePosts(QList<PostDto>{post} + state_.posts);
            feed_merge::sortNewestFirst(posts);
            changeState({.posts = posts});
            _savePosts(posts);
        }
        // The caller's hint goes before the room named in the post. If both are empty, no room is
        // passed and the comment fetch finds its own candidates.
        const QString roomId = roomHint && !roomHint->isEmpty() ? *roomHint : post.roomId().value_or(QString());
        launch(fetchCommentsForPost(post.id(), roomId.isEmpty() ? std::nullopt : std::optional<QString>(roomId)));
    }
    co_return found;
}

QCoro::Task<void> FeedNotifier::fetchCommentsForPost(QString postId, std::optional<QString> preferredRoomId)
{
    try {
        if (!backend_->hasClient())
            co_return;
        QStringList candidates;
        // Candidates keep the order in which they are offered: the preferred room, the post's own,
        // then the known social rooms. With !a preferred, the post in !a and !a and !b known, the
        // list is !a, !b.
        const auto offer = [&candidates](const QString& id) {
            if (!id.isEmpty() && !candidates.contains(id))
                candidates << id;
        };
        offer(preferredRoomId.value_or(QString()).trimmed());
        for (const PostDto& post : state_.posts) {
            if (post.id() == postId) {
                offer(post.roomId().value_or(QString()));
                break;
            }
        }
        for (const QString& id : backend_->knownSocialRoomIds())
            offer(id);
        const QPointer<FeedNotifier> self(this);
        // The loop below waits several times without testing self, so it uses this local pointer
        // and no member of the notifier.
        const std::shared_ptr<FeedBackend> backend = backend_;
        int requested = 0;
        for (const QString& roomId : candidates) {
            if (requested >= kCommentHistoryRooms)
                break;
            try {
                // Only a room that answers true uses up the limit; one that returns false or
                // throws lets the loop try a further room.
                if (co_await backend->requestRoomHistory(roomId, kCommentHistoryEvents))
                    ++requested;
            } catch (...) {
                // That room is skipped.
            }
        }
        // Nothing older anywhere: the state is as current as the last sync made it, and what arrives
        // since brings its own sync.
        if (self && (requested > 0 || syncsMerged_ == 0))
            co_await _syncFromMatrix();
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ Error fetching comments for post ") + postId + QStringLiteral(": ")
                     + describeError(std::current_exception()));
    }
}

} // namespace tessaly::core
