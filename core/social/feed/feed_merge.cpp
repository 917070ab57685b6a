/*
 * Joins what a timeline sync returned with the posts and comments the feed already shows. Synced
 * posts go first and the local ones that keepsPost lets through are appended, so deduplication
 * folds a local copy into its synced one, and sorting follows. Comments are matched post by post
 * against the synced lists, and the comment counts are set last, from the finished lists. Nothing
 * here reads a clock or keeps state between calls: the time, the user and the deleted ids come in
 * as arguments.
 */
#include "core/social/feed/feed_merge.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace tessaly::core::feed_merge {
namespace {

// Compared with <= on truncated seconds, so copies 30.9 s apart still match and copies 31 s apart
// do not.
constexpr qint64 kPostCopyWindowSecs = 30;
// Compared with < on truncated seconds: an age of 44.9 s still counts as fresh, 45 s does not.
constexpr qint64 kOptimisticPostSecs = 45;
constexpr qint64 kCommentCopyWindowSecs = 5;
constexpr qint64 kEditedCommentSecs = 90;

qint64 msOf(const MicroDateTime& time)
{
    return time.dateTime().toMSecsSinceEpoch();
}

// Whole seconds between the two, truncated.
qint64 secondsApart(const MicroDateTime& a, const MicroDateTime& b)
{
    return std::abs(msOf(a) - msOf(b)) / 1000;
}

// Negative for a time ahead of now. Such an item passes the age limits below, so a device clock
// that runs behind does not drop it.
qint64 ageSecs(const MicroDateTime& time, const QDateTime& now)
{
    return (now.toMSecsSinceEpoch() - msOf(time)) / 1000;
}

bool isConfirmedId(const QString& id)
{
    return id.startsWith(u'$');
}

// A missing group and an empty one count as the same. The text rule is what joins a local post to
// its synced copy, since their ids differ.
bool sameCopy(const PostDto& kept, const PostDto& post)
{
    return kept.id() == post.id()
           || (kept.author().matrixId() == post.author().matrixId() && kept.content().trimmed() == post.content().trimmed()
               && kept.groupId().value_or(QString()) == post.groupId().value_or(QString())
               && secondsApart(kept.createdAt(), post.createdAt()) <= kPostCopyWindowSecs);
}

// On a tie the kept post stays. Likes and comments must be strictly higher, so an identical copy
// changes nothing.
bool replaces(const PostDto& post, const PostDto& kept)
{
    if (!isConfirmedId(kept.id()) && isConfirmedId(post.id()))
        return true;
    const bool gainsAvatar = !kept.author().avatarUrl() && post.author().avatarUrl();
    return gainsAvatar || post.likesCount() > kept.likesCount() || post.commentsCount() > kept.commentsCount();
}

bool matchesComment(const PostComment& synced, const PostComment& local)
{
    return synced.id() == local.id()
           || (synced.authorId() == local.authorId() && synced.content() == local.content()
               && secondsApart(synced.createdAt(), local.createdAt()) <= kCommentCopyWindowSecs);
}

// By creation time, each read once: a local time asks the time zone every time it is read.
void sortOldestFirst(QList<PostComment>& comments)
{
    // Sorts pairs of time and position instead of the comments themselves, then copies the
    // comments out in that order. The stable sort leaves comments of the same millisecond in their
    // former order.
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(comments.size());
    for (qsizetype at = 0; at < comments.size(); ++at)
        order.emplace_back(msOf(comments.at(at).createdAt()), at);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<PostComment> sorted;
    sorted.reserve(comments.size());
    for (const auto& [ms, at] : order)
        sorted.append(comments.at(at));
    comments = std::move(sorted);
}

} // namespace

// A local "post_1" followed by "$a" with the same author, group and text 12 s later shares its
// text key, and 12 <= 30, so "$a" takes over index 0 and the list still has one post.
QList<PostDto> deduplicatePosts(const QList<PostDto>& posts)
{
    // Indices of the kept posts by id and by what makes a copy (author, group and trimmed text), so
    // each post is compared with its few candidates only. A replaced post changes both.
    QHash<QString, QList<qsizetype>> byId;
    QHash<QString, QList<qsizetype>> byText;
    // The zero characters keep the parts apart, so author "ab" with group "c" does not give the
    // key of author "a" with group "bc". The key leaves out the time, which sameCopy checks
    // afterwards.
    const auto textKey = [](const PostDto& post) {
        return post.author().matrixId() + QChar(0) + post.groupId().value_or(QString()) + QChar(0) + post.content().trimmed();
    };
    QList<PostDto> result;
    for (const PostDto& post : posts) {
        if (!isConfirmedId(post.id()) && !post.id().startsWith(QLatin1String("post_")))
            continue;
        const QString key = textKey(post);
        // The first kept copy in order, as a scan of the kept posts would find it.
        qsizetype match = -1;
        // Both lists are searched to the end for the lowest index, because a replacement appends
        // its index and the lists need not be ascending. The two pointers lead into different
        // hashes, so the second lookup cannot invalidate the first.
        for (const QList<qsizetype>* candidates : {&byId[post.id()], &byText[key]}) {
            for (const qsizetype index : *candidates) {
                if ((match < 0 || index < match) && sameCopy(result.at(index), post))
                    match = index;
            }
        }
        if (match < 0) {
            byId[post.id()].append(result.size());
            byText[key].append(result.size());
            result.append(post);
        } else {
            // Shares are counted on this device only: a synced copy never brings them back to zero.
            const qint64 shares = std::max(post.sharesCount(), result.at(match).sharesCount());
            if (replaces(post, result.at(match))) {
                // The old entries must go before result[match] is overwritten, as their keys are
                // computed from the post stored there.
                byId[result.at(match).id()].removeOne(match);
                byText[textKey(result.at(match))].removeOne(match);
                byId[post.id()].append(match);
                byText[key].append(match);
                result[match] = post;
            }
            if (result.at(match).sharesCount() != shares)
                result[match] = result.at(match).copyWith({.sharesCount = shares});
        }
    }
    return result;
}

bool keepsPost(const PostDto& post, const QString& me, const QDateTime& now, const MatrixSocialTimelineData& result)
{
    if (result.hides(post.id(), post.author().matrixId()))
        return false;
    // The check for an empty user id keeps posts without an author id from counting as the user's
    // own when nobody is signed in.
    if (!me.isEmpty() && post.author().matrixId() == me && post.visibility() == PostVisibility::PUBLIC
        && post.groupId().value_or(QString()).isEmpty())
        return true;
    const bool ownedId = isConfirmedId(post.id()) || post.id().startsWith(QLatin1String("post_"));
    return ownedId && ageSecs(post.createdAt(), now) < kOptimisticPostSecs;
}

bool keepsComment(const PostComment& comment, const QDateTime& now, const QSet<QString>& deletedCommentIds,
                  const MatrixSocialTimelineData& result)
{
    if (deletedCommentIds.contains(comment.id()) || result.hides(comment.id(), comment.authorId()))
        return false;
    if (!isConfirmedId(comment.id()))
        return true;
    // An edit restarts the period: a comment created 300 s ago and edited 20 s ago has age 20 and
    // is kept.
    const MicroDateTime& since = comment.isEdited() && comment.editedAt() ? *comment.editedAt() : comment.createdAt();
    return ageSecs(since, now) < kEditedCommentSecs;
}

void sortNewestFirst(QList<PostDto>& posts)
{
    std::stable_sort(posts.begin(), posts.end(),
                     [](const PostDto& a, const PostDto& b) { return msOf(a.createdAt()) > msOf(b.createdAt()); });
}

Merged mergeTimeline(const FeedState& current, const MatrixSocialTimelineData& result, const QString& me,
                     const QDateTime& now, const QSet<QString>& deletedCommentIds)
{
    Merged merged;
    QList<PostDto> posts = result.posts;
    for (const PostDto& post : current.posts) {
        if (keepsPost(post, me, now, result))
            posts.append(post);
    }
    merged.posts = deduplicatePosts(posts);
    sortNewestFirst(merged.posts);

    merged.commentsByPost = result.commentsByPost;
    for (auto it = current.commentsByPost.cbegin(); it != current.commentsByPost.cend(); ++it) {
        for (const PostComment& local : *it) {
            if (!keepsComment(local, now, deletedCommentIds, result))
                continue;
            // This lookup creates the list when the post has none, so it comes after the
            // keepsComment check. An empty list left behind would set the post's comment count to
            // zero below.
            QList<PostComment>& list = merged.commentsByPost[it.key()];
            const auto match = std::find_if(list.begin(), list.end(),
                                            [&local](const PostComment& synced) { return matchesComment(synced, local); });
            // A matched synced comment stands, except when only the local one is edited: the sync
            // then still carries the text from before the edit.
            if (match == list.end())
                list.append(local);
            else if (local.isEdited() && !match->isEdited())
                *match = local;
        }
    }
    for (QList<PostComment>& list : merged.commentsByPost)
        sortOldestFirst(list);
    // Runs after the local comments were added, so they are counted. A post without a list keeps
    // the count it came with.
    for (PostDto& post : merged.posts) {
        const auto comments = merged.commentsByPost.constFind(post.id());
        if (comments != merged.commentsByPost.cend() && comments->size() != post.commentsCount())
            post = post.copyWith({.commentsCount = comments->size()});
    }
    return merged;
}

// Only marks are carried over: a story missing from the sync is not brought back.
QList<StoryItem> keepViewedMarks(const QList<StoryItem>& current, QList<StoryItem> synced)
{
    QSet<QString> viewed;
    for (const StoryItem& story : current) {
        if (story.isViewed)
            viewed.insert(story.id);
    }
    for (StoryItem& story : synced) {
        if (viewed.contains(story.id))
            story.isViewed = true;
    }
    return synced;
}

} // namespace tessaly::core::feed_merge
