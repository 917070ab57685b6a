/*
 * Builds changed copies of the feed's state and answers questions about it: which posts the
 * current filter shows and whether anything is unread. The notifier changes state through copies
 * that replace only the fields given. Filtering first picks posts and then hands them to the
 * service for sorting, and neither step alters the stored list.
 */
#include "core/social/feed/feed_state.h"

#include "core/social/matrix_social_service.h"

namespace tessaly::core {
namespace {

// An empty optional means "leave as it is", while an optional holding an empty list does clear the
// field.
template <class T>
void take(T& field, std::optional<T>& change)
{
    if (change)
        field = std::move(*change);
}

bool isBy(const PostDto& post, const QString& userId)
{
    return post.author().id() == userId || post.author().matrixId() == userId;
}

QString groupOf(const PostDto& post)
{
    return post.groupId().value_or(QString());
}

// The tests build on the group id: pages and groups split the posts that have one, and friends
// takes only those without. The company filter wants PUBLIC posts that are outside any group or on
// a public page.
bool selected(const PostDto& post, const QString& filter, const QString& me, const QSet<QString>& friends)
{
    const QString group = groupOf(post);
    if (filter == feed_filter::myPosts)
        return isBy(post, me);
    if (filter == feed_filter::pages)
        return !group.isEmpty() && MatrixSocialService::isSocialPageRoomId(group);
    if (filter == feed_filter::groups)
        return !group.isEmpty() && !MatrixSocialService::isSocialPageRoomId(group);
    if (filter == feed_filter::company)
        return post.visibility() == PostVisibility::PUBLIC
               && (group.isEmpty() || MatrixSocialService::isPublicSocialPage(group));
    if (filter == feed_filter::friends)
        return group.isEmpty()
               && (isBy(post, me) || friends.contains(post.author().id()) || friends.contains(post.author().matrixId()));
    return true;
}

} // namespace

// A field added to Changes needs its own line here, or changes to it are silently dropped.
FeedState FeedState::copyWith(Changes changes) const
{
    FeedState next = *this;
    take(next.posts, changes.posts);
    take(next.readWallPosts, changes.readWallPosts);
    take(next.stories, changes.stories);
    take(next.commentsByPost, changes.commentsByPost);
    take(next.isLoading, changes.isLoading);
    take(next.currentFilter, changes.currentFilter);
    take(next.sortMode, changes.sortMode);
    take(next.isPublicFeedJoined, changes.isPublicFeedJoined);
    take(next.connectedFriendIds, changes.connectedFriendIds);
    take(next.followingUserIds, changes.followingUserIds);
    take(next.isOptInDismissed, changes.isOptInDismissed);
    take(next.savedPostIds, changes.savedPostIds);
    take(next.notifications, changes.notifications);
    take(next.readNotificationIds, changes.readNotificationIds);
    take(next.lastSeenFeedTimestampMs, changes.lastSeenFeedTimestampMs);
    return next;
}

std::vector<PostDto> FeedState::filteredPosts(const QString& me) const
{
    // Followed users count as friends for the filter, and the set drops ids that are in both
    // lists.
    QSet<QString> friends(connectedFriendIds.cbegin(), connectedFriendIds.cend());
    for (const QString& id : followingUserIds)
        friends.insert(id);
    std::vector<PostDto> chosen;
    for (const PostDto& post : posts) {
        if (selected(post, currentFilter, me, friends))
            chosen.push_back(post);
    }
    return MatrixSocialService::sortPosts(std::move(chosen), sortMode);
}

int FeedState::unreadNotificationsCount() const
{
    const QSet<QString> read(readNotificationIds.cbegin(), readNotificationIds.cend());
    int count = 0;
    // Counts item by item because the read ids may include notifications no longer listed: with
    // items a, b, c and read ids a, x the result is 2, not 1.
    for (const SocialNotificationItem& item : notifications)
        count += read.contains(item.id()) ? 0 : 1;
    return count;
}

bool FeedState::hasUnreadFeedContent(const QString& me) const
{
    if (unreadNotificationsCount() > 0)
        return true;
    for (const StoryItem& story : stories) {
        if (!story.isMe && story.authorId != me && !story.isViewed)
            return true;
    }
    // Without a last-seen time everything would look new, so posts and comments count only once
    // one is set. Notifications and stories are tested before this and do not depend on it.
    if (lastSeenFeedTimestampMs <= 0)
        return false;
    for (const PostDto& post : posts) {
        // Strictly later: with a last-seen time of 1000, a post from 1000 is seen and one from
        // 1001 is new. The user's own posts never count.
        if (post.author().id() != me && post.author().matrixId() != me
            && post.createdAt().dateTime().toMSecsSinceEpoch() > lastSeenFeedTimestampMs)
            return true;
    }
    for (const QList<PostComment>& comments : commentsByPost) {
        for (const PostComment& comment : comments) {
            if (comment.authorId() != me && comment.createdAt().dateTime().toMSecsSinceEpoch() > lastSeenFeedTimestampMs)
                return true;
        }
    }
    return false;
}

// Keeps the order of first appearance: a, b joined with b, c gives a, b, c. The set is there only
// for quick lookup, since it has no order of its own.
QStringList unitedIds(const QStringList& first, const QStringList& second)
{
    QStringList united;
    QSet<QString> seen;
    for (const QStringList* list : {&first, &second}) {
        for (const QString& id : *list) {
            if (!seen.contains(id)) {
                seen.insert(id);
                united << id;
            }
        }
    }
    return united;
}

} // namespace tessaly::core
