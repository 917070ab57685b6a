/*
 * Checks the rules by which a sync result is joined with what the feed already shows.
 * mergeTimeline decides which unreturned posts and comments live on, removes copies, orders the
 * lists and sets the comment counts; deduplicatePosts and keepViewedMarks are also tested on their
 * own. Everything is computed from passed values and one fixed time, so ages are exact and the
 * limits can be tried to the millisecond. Most tests are tables of cases that sit on both sides of
 * a limit.
 */
#include "core/social/feed/feed_merge.h"
#include "tests/core/social/feed/feed_test_records.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

const QString me = QStringLiteral("@me:example.org");
const QString peer = QStringLiteral("@peer:example.org");

class FeedMergeTest : public ::testing::Test {
protected:
    // One fixed time for all records. The number given to at.post, at.comment and at.story is an
    // age in milliseconds counted back from here, so a larger one means older.
    FeedRecords at{QDateTime::fromMSecsSinceEpoch(1'800'000'000'000, Qt::UTC)};

    // The default result is a sync that returned nothing, which shows what the current state keeps
    // by itself.
    feed_merge::Merged merge(const FeedState& current, const MatrixSocialTimelineData& result = {},
                             const QSet<QString>& deletedComments = {}) const
    {
        return feed_merge::mergeTimeline(current, result, me, at.now, deletedComments);
    }
};

TEST_F(FeedMergeTest, APostTheSyncDidNotReturnLivesFortyFiveSecondsUnlessItIsTheUsersOwnPublicPost)
{
    // Ages are cut to whole seconds before the comparison: 44,900 ms counts as 44 and stays,
    // 45,000 ms counts as 45 and goes. The exception for the user's own posts needs both public
    // visibility and no group room; lacking either, an hour-old post is dropped. An id of a form
    // not used for posts, such as "cmt_1", is dropped at any age.
    const struct {
        const char* what;
        PostDto post;
        bool kept;
    } cases[] = {
        {"20 s old", at.post("$a", peer, "a", 20'000), true},
        {"44.9 s old: whole seconds count", at.post("$a", peer, "a", 44'900), true},
        {"45 s old", at.post("$a", peer, "a", 45'000), false},
        {"a kept private post, 20 s old", at.post("post_1", me, "p", 20'000, PostVisibility::PRIVATE), true},
        {"a local id of no known form", at.post("cmt_1", peer, "a", 1'000), false},
        {"own public post, an hour old", at.post("$own", me, "o", 3'600'000), true},
        {"own public post on a group wall", at.post("$own", me, "o", 3'600'000, PostVisibility::PUBLIC, "!g:x"), false},
        {"own friends-only post", at.post("$own", me, "o", 3'600'000, PostVisibility::FOLLOWERS), false},
        {"another's public post, an hour old", at.post("$x", peer, "o", 3'600'000), false},
    };
    for (const auto& c : cases) {
        const feed_merge::Merged merged = merge(FeedState{.posts = {c.post}});
        EXPECT_EQ(merged.posts.size(), c.kept ? 1 : 0) << c.what;
    }
}

TEST_F(FeedMergeTest, APostTheSyncFoundDeletedIsNotKeptEvenWhenItIsTheUsersOwn)
{
    MatrixSocialTimelineData result;
    // Maps a deleted id to the author of the deletion. "$own" would otherwise outlive the sync as
    // an own public post, so the deletion has to be checked before that exception.
    result.deletedIds.insert(QStringLiteral("$own"), me);
    // An empty author means that nobody is named, and the id then counts as deleted whoever wrote
    // the post.
    result.deletedIds.insert(QStringLiteral("$taken"), QString());
    result.deletedIds.insert(QStringLiteral("$other"), QStringLiteral("@someone:example.org"));
    const FeedState current{.posts = {at.post("$own", me, "o", 3'600'000), at.post("$taken", peer, "t", 1'000),
                                      at.post("$other", peer, "x", 1'000)}};
    EXPECT_EQ(idsOf(merge(current, result).posts), QStringList{QStringLiteral("$other")})
        << "an id deleted by another author hides nothing of this one";
}

TEST_F(FeedMergeTest, CopiesOfOnePostShowOnceWithinThirtyWholeSeconds)
{
    // Two posts are copies when their ids are equal, or when author, group and trimmed text agree
    // and their times lie at most 30 whole seconds apart. 30,999 ms counts as 30 and joins them,
    // 31,000 ms as 31 keeps both. A server event id takes the place of a local "post_" id.
    const struct {
        const char* what;
        // Order matters, as posts are compared in turn with those kept so far. With ages of 50, 25
        // and 0 s, "$b" replaces "$a" through its like, and "$c" is then 25 s from "$b" and goes,
        // though it is 50 s from "$a".
        QList<PostDto> posts;
        // With ages of 40, 0 and 20 s, "$a" and "$b" are both kept first; "$c" is near both but
        // takes the place of "$a" alone, so "$b" still follows it.
        QStringList shown;
    } cases[] = {
        {"the event id replaces the local id 10 s apart",
         {at.post("post_1", me, "Chào", 10'000), at.post("$e", me, " Chào ", 0)}, {"$e"}},
        {"30 s apart", {at.post("$a", peer, "x", 30'999), at.post("$b", peer, "x", 0)}, {"$a"}},
        {"31 s apart", {at.post("$a", peer, "x", 31'000), at.post("$b", peer, "x", 0)}, {"$a", "$b"}},
        {"another group", {at.post("$a", peer, "x", 0), at.post("$b", peer, "x", 0, PostVisibility::PUBLIC, "!g:x")},
         {"$a", "$b"}},
        {"another author", {at.post("$a", peer, "x", 0), at.post("$b", me, "x", 0)}, {"$a", "$b"}},
        {"ids of no known form", {at.post("abc", peer, "x"), at.post("cmt_1", peer, "y")}, {}},
        {"the same id with another text", {at.post("$a", peer, "x", 0), at.post("$a", peer, "edited", 0)}, {"$a"}},
        {"a later copy is compared with the copy that replaced the first",
         {at.post("$a", peer, "x", 50'000), at.post("$b", peer, "x", 25'000).copyWith({.likesCount = 1}),
          at.post("$c", peer, "x", 0)},
         {"$b"}},
        {"a copy of two kept posts replaces the first of them",
         {at.post("$a", peer, "x", 40'000), at.post("$b", peer, "x", 0),
          at.post("$c", peer, "x", 20'000).copyWith({.likesCount = 1})},
         {"$c", "$b"}},
        {"a copy matches the copy that replaced the first by its id",
         {at.post("post_1", me, "x", 10'000), at.post("$e", me, "x", 0), at.post("$e", me, "edited", 0)}, {"$e"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(feed_merge::deduplicatePosts(c.posts)), c.shown) << c.what;
}

TEST_F(FeedMergeTest, OfTwoCopiesTheOneWithAnAvatarOrMoreLikesOrCommentsWins)
{
    // The copies share one id, so they are joined whatever their texts say, and the text can serve
    // to name the winner.
    const PostDto plain = at.post("$a", peer, "first");
    const PostDto withAvatar = plain.copyWith(
        {.author = PostAuthorDto({.id = peer, .matrixId = peer, .avatarUrl = QStringLiteral("mxc://x/a")}), .content = QStringLiteral("avatar")});
    const struct {
        const char* what;
        // The earlier copy holds its place unless the later is better in some point: an avatar
        // where there was none, more likes or more comments. Equal numbers, as with 3 likes on
        // each side, leave the earlier one.
        PostDto earlier;
        PostDto later;
        QString winner;
    } cases[] = {
        {"the later has an avatar", plain, withAvatar, "avatar"},
        {"the earlier has the avatar", withAvatar, plain.copyWith({.likesCount = 0}), "avatar"},
        {"the later has more likes", plain, plain.copyWith({.content = QStringLiteral("liked"), .likesCount = 2}), "liked"},
        {"the later has more comments", plain, plain.copyWith({.commentsCount = 1, .content = QStringLiteral("talked")}), "talked"},
        {"nothing better", plain.copyWith({.likesCount = 3}), plain.copyWith({.content = QStringLiteral("same"), .likesCount = 3}),
         "first"},
    };
    for (const auto& c : cases) {
        const QList<PostDto> shown = feed_merge::deduplicatePosts({c.earlier, c.later});
        ASSERT_EQ(shown.size(), 1) << c.what;
        EXPECT_EQ(shown.at(0).content(), c.winner) << c.what;
    }
}

TEST_F(FeedMergeTest, TheMergedPostsAreNewestFirstWithTheSyncedCopyOverTheKeptOne)
{
    MatrixSocialTimelineData result;
    // "$mine" is in both lists and the synced copy has one like more. "$new" is missing from the
    // sync but 1 s old, so it is kept.
    result.posts = {at.post("$old", peer, "o", 60'000), at.post("$mine", me, "m", 5'000).copyWith({.likesCount = 1})};
    const FeedState current{.posts = {at.post("$mine", me, "m", 5'000), at.post("$new", peer, "n", 1'000)}};
    const feed_merge::Merged merged = merge(current, result);
    // Ages of 1, 5 and 60 s give this order, although neither input list has it.
    EXPECT_EQ(idsOf(merged.posts), QStringList({QStringLiteral("$new"), QStringLiteral("$mine"), QStringLiteral("$old")}));
    EXPECT_EQ(merged.posts.at(1).likesCount(), 1);
}

TEST_F(FeedMergeTest, ASyncedCopyKeepsTheSharesCountedOnThisDevice)
{
    MatrixSocialTimelineData result;
    // The synced copies carry no shares of their own. "$mine" differs from its kept copy in likes
    // as well, "$seen" in shares alone, so two different comparisons are covered.
    result.posts = {at.post("$mine", me, "m", 5'000).copyWith({.likesCount = 1}), at.post("$seen", peer, "s", 2'000)};
    const FeedState current{.posts = {at.post("$mine", me, "m", 5'000).copyWith({.sharesCount = 2}),
                                      at.post("$seen", peer, "s", 2'000).copyWith({.sharesCount = 1})}};
    const feed_merge::Merged merged = merge(current, result);
    ASSERT_EQ(idsOf(merged.posts), QStringList({QStringLiteral("$seen"), QStringLiteral("$mine")}));
    EXPECT_EQ(merged.posts.at(0).sharesCount(), 1) << "the kept copy lost to the synced one";
    EXPECT_EQ(merged.posts.at(1).sharesCount(), 2) << "the synced copy with more likes won";
    EXPECT_EQ(merged.posts.at(1).likesCount(), 1);
    // The same rule without a sync: the local post and its event are 3 s apart and become one,
    // which takes the id of the event and the share of the local copy.
    const QList<PostDto> confirmed = feed_merge::deduplicatePosts(
        {at.post("post_1", me, "x", 3'000).copyWith({.sharesCount = 1}), at.post("$e", me, "x", 0)});
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed.at(0).id(), QStringLiteral("$e"));
    EXPECT_EQ(confirmed.at(0).sharesCount(), 1) << "the event id replaced the local copy that was shared";
}

TEST_F(FeedMergeTest, AnUnconfirmedCommentStaysUntilTheSyncHoldsItsTwinWithinFiveSeconds)
{
    const PostComment local = at.comment("cmt_1", "$p", me, "Đồng ý", 0);
    const FeedState current{.posts = {at.post("$p", peer, "p")}, .commentsByPost = {{"$p", {local}}}};
    // With an empty sync the local comment has no twin yet and must stay, or it would vanish
    // between sending and the next answer.
    EXPECT_EQ(commentIdsOf(merge(current).commentsByPost.value("$p")), QStringList{"cmt_1"});

    // The gap is also cut to whole seconds: 5,999 ms counts as 5 and the twin replaces the local
    // comment, 6,000 ms counts as 6 and both are shown, older first.
    for (const auto& [apartMs, shown] : std::vector<std::pair<qint64, QStringList>>{
             {5'999, {"$c"}}, {6'000, {"$c", "cmt_1"}}}) {
        MatrixSocialTimelineData result;
        result.commentsByPost["$p"] = {at.comment("$c", "$p", me, "Đồng ý", apartMs)};
        const feed_merge::Merged merged = merge(current, result);
        EXPECT_EQ(commentIdsOf(merged.commentsByPost.value("$p")), shown) << apartMs << " ms apart";
    }
}

TEST_F(FeedMergeTest, AnEditedCommentReplacesTheUneditedSyncedCopyForNinetySecondsAfterTheEdit)
{
    // Written 200 s ago, well past the 90 s limit, so it is the age of the edit and not that of
    // the comment that decides below.
    const PostComment synced = at.comment("$c", "$p", me, "cũ", 200'000);
    MatrixSocialTimelineData result;
    result.commentsByPost["$p"] = {synced};
    const struct {
        qint64 editedMsAgo;
        const char* shown;
    } cases[] = {{30'000, "mới"}, {89'999, "mới"}, {90'000, "cũ"}};
    // Up to 89,999 ms after the edit the local text wins over a sync that may not know it yet;
    // from 90,000 ms on the synced text is taken.
    for (const auto& c : cases) {
        const PostComment edited = synced.copyWith({.content = QStringLiteral("mới"), .editedAt = at.ago(c.editedMsAgo), .isEdited = true});
        const feed_merge::Merged merged = merge(FeedState{.commentsByPost = {{"$p", {edited}}}}, result);
        ASSERT_EQ(merged.commentsByPost.value("$p").size(), 1) << c.editedMsAgo;
        EXPECT_EQ(merged.commentsByPost.value("$p").at(0).content(), QString::fromUtf8(c.shown)) << c.editedMsAgo;
    }
    // The same 90 s apply to sent comments that a sync did not return, here counted from their
    // creation: 89 s stays, 90 s goes.
    const PostComment fresh = at.comment("$d", "$p", peer, "mới gửi", 89'000);
    const PostComment stale = at.comment("$e", "$p", peer, "cũ hơn", 90'000);
    EXPECT_EQ(commentIdsOf(merge(FeedState{.commentsByPost = {{"$p", {fresh, stale}}}}).commentsByPost.value("$p")),
              QStringList{"$d"});
}

TEST_F(FeedMergeTest, AStoryWatchedBeforeTheSyncStaysWatched)
{
    StoryItem watched = at.story("$s1", peer);
    watched.isViewed = true;
    const QList<StoryItem> synced = {at.story("$s1", peer), at.story("$s2", peer)};
    // The synced list decides which stories exist and the earlier one lends its watched marks, so
    // the order of the two arguments must not be swapped.
    const QList<StoryItem> stories = feed_merge::keepViewedMarks({watched, at.story("$s2", peer)}, synced);
    ASSERT_EQ(stories.size(), 2);
    EXPECT_TRUE(stories.at(0).isViewed);
    EXPECT_FALSE(stories.at(1).isViewed) << "only what was watched";
    EXPECT_TRUE(feed_merge::keepViewedMarks({watched}, {}).isEmpty()) << "a story gone from the rooms stays gone";
}

TEST_F(FeedMergeTest, ADeletedCommentIsNeverKeptAndCountsFollowTheLists)
{
    MatrixSocialTimelineData result;
    // The synced count of 5 is deliberately unlike the lists, so the 3 expected below can come
    // only from counting the merged comments.
    result.posts = {at.post("$p", peer, "p").copyWith({.commentsCount = 5})};
    result.commentsByPost["$p"] = {at.comment("$a", "$p", peer, "1", 3'000), at.comment("$b", "$p", peer, "2", 2'000)};
    const FeedState current{.commentsByPost = {{"$p", {at.comment("cmt_x", "$p", me, "3", 1'000),
                                                       at.comment("cmt_gone", "$p", me, "4", 500)}}}};
    // "cmt_gone" is half a second old and unconfirmed, so it would be kept like "cmt_x" if its id
    // were not in this set.
    const feed_merge::Merged merged = merge(current, result, {QStringLiteral("cmt_gone")});
    // Comments run oldest first, at 3, 2 and 1 s, the reverse of the order used for posts.
    EXPECT_EQ(commentIdsOf(merged.commentsByPost.value("$p")), QStringList({"$a", "$b", "cmt_x"}));
    ASSERT_EQ(merged.posts.size(), 1);
    EXPECT_EQ(merged.posts.at(0).commentsCount(), 3);
}

} // namespace
} // namespace tessaly::core
