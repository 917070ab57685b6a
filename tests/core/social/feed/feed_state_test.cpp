/*
 * Builds feed states from literal records and checks what they derive: the posts a filter shows
 * and their order, the number of unread notifications, and whether the viewer has anything new.
 * Record times are ages in milliseconds before one fixed clock, so they are the same in each run.
 * Variants of a state come from copyWith, which leaves the state it is called on as it was.
 */
#include "core/social/feed/feed_state.h"
#include "tests/core/social/feed/feed_test_records.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

const QString viewer = QStringLiteral("@viewer:example.org");
const QString friendId = QStringLiteral("@friend:example.org");
const QString followed = QStringLiteral("@followed:example.org");
const QString stranger = QStringLiteral("@stranger:example.org");
const QString wall = QStringLiteral("!groupwall:example.org");

class FeedStateTest : public ::testing::Test {
protected:
    FeedRecords at{QDateTime::fromMSecsSinceEpoch(1'800'000'000'000, Qt::UTC)};
};

TEST_F(FeedStateTest, EachFilterShowsItsPostsNewestFirst)
{
    // The posts are listed out of order by age (9000, 1000, 3000, 2000, 500), so the expected
    // order can only come from sorting.
    const FeedState state{
        .posts = {at.post("$stranger_old", stranger, "s", 9'000), at.post("$mine", viewer, "m", 1'000),
                  at.post("$friend_group", followed, "g", 3'000, PostVisibility::PUBLIC, wall),
                  at.post("$friend", friendId, "f", 2'000, PostVisibility::FOLLOWERS),
                  at.post("$followed", followed, "p", 500)},
        .connectedFriendIds = {friendId},
        .followingUserIds = {followed},
    };
    // An unknown filter name behaves as ALL. $friend_group has a followed author but belongs to a
    // group, so GROUPS shows it and FRIENDS does not; COMPANY leaves out both the group post and
    // the followers-only $friend.
    const struct {
        const char* filter;
        QStringList shown;
    } cases[] = {
        {"ALL", {"$followed", "$mine", "$friend", "$friend_group", "$stranger_old"}},
        {"whatever", {"$followed", "$mine", "$friend", "$friend_group", "$stranger_old"}},
        {"MY_POSTS", {"$mine"}},
        {"FRIENDS", {"$followed", "$mine", "$friend"}},
        {"GROUPS", {"$friend_group"}},
        {"PAGES", {}},
        {"COMPANY", {"$followed", "$mine", "$stranger_old"}},
    };
    for (const auto& c : cases) {
        const FeedState filtered = state.copyWith({.currentFilter = QString::fromLatin1(c.filter)});
        EXPECT_EQ(idsOf(filtered.filteredPosts(viewer)), c.shown) << c.filter;
    }
}

TEST_F(FeedStateTest, TheRankedSortOrdersByScore)
{
    // By date $new would lead, being 59 seconds younger; under RANKED the ten likes outweigh that.
    const FeedState state{.posts = {at.post("$new", stranger, "n", 1'000), at.post("$liked", stranger, "l", 60'000).copyWith({.likesCount = 10})},
                          .sortMode = QStringLiteral("RANKED")};
    EXPECT_EQ(idsOf(state.filteredPosts(viewer)), QStringList({"$liked", "$new"}));
}

TEST_F(FeedStateTest, TheReadIdsNotTheItemsFlagsDecideWhatIsUnread)
{
    // Notification a is flagged read but its id is not listed, so it counts; b is listed and does
    // not; c counts, which makes 2. The id "gone" matches no notification and must not lower the
    // count.
    const FeedState state{.notifications = {SocialNotificationItem({.id = QStringLiteral("a"), .isRead = true}),
                                            SocialNotificationItem({.id = QStringLiteral("b")}),
                                            SocialNotificationItem({.id = QStringLiteral("c")})},
                          .readNotificationIds = {QStringLiteral("b"), QStringLiteral("gone")}};
    EXPECT_EQ(state.unreadNotificationsCount(), 2);
    EXPECT_TRUE(state.hasUnreadFeedContent(viewer));
}

TEST_F(FeedStateTest, UnreadContentIsWhatOthersAddedAfterTheLastLook)
{
    // A post aged 1000 ms falls exactly on the last look and is not new; one aged 999 ms is past
    // it and is.
    const qint64 seen = at.now.toMSecsSinceEpoch() - 1'000;
    StoryItem viewed = at.story("$s", stranger);
    viewed.isViewed = true;
    // Cases without a timestamp keep its default, which means never looked: then a new post is not
    // unread, while another's unviewed story still is.
    const struct {
        const char* what;
        FeedState state;
        bool unread;
    } cases[] = {
        {"nothing", FeedState{.lastSeenFeedTimestampMs = seen}, false},
        {"another's unviewed story, never looked", FeedState{.stories = {at.story("$s", stranger)}}, true},
        {"a viewed story", FeedState{.stories = {viewed}}, false},
        {"the own story", FeedState{.stories = {at.story("$s", viewer)}}, false},
        {"a new post, never looked", FeedState{.posts = {at.post("$p", stranger, "p", 0)}}, false},
        {"a post at the last look", FeedState{.posts = {at.post("$p", stranger, "p", 1'000)}, .lastSeenFeedTimestampMs = seen}, false},
        {"a post a millisecond later", FeedState{.posts = {at.post("$p", stranger, "p", 999)}, .lastSeenFeedTimestampMs = seen}, true},
        {"an own new post", FeedState{.posts = {at.post("$p", viewer, "p", 0)}, .lastSeenFeedTimestampMs = seen}, false},
        {"another's new comment", FeedState{.commentsByPost = {{"$p", {at.comment("$c", "$p", stranger, "c", 0)}}}, .lastSeenFeedTimestampMs = seen}, true},
        {"an own new comment", FeedState{.commentsByPost = {{"$p", {at.comment("$c", "$p", viewer, "c", 0)}}}, .lastSeenFeedTimestampMs = seen}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.state.hasUnreadFeedContent(viewer), c.unread) << c.what;
}

TEST_F(FeedStateTest, CopyWithReplacesOnlyTheGivenFields)
{
    const FeedState state{.posts = {at.post("$p", viewer, "p")}, .currentFilter = QStringLiteral("FRIENDS"), .lastSeenFeedTimestampMs = 5};
    // Sets two fields the first state left at their defaults; the fields not named here must keep
    // their values instead of being reset.
    const FeedState next = state.copyWith({.isLoading = true, .sortMode = QStringLiteral("RANKED")});
    EXPECT_EQ(next.posts, state.posts);
    EXPECT_EQ(next.currentFilter, QStringLiteral("FRIENDS"));
    EXPECT_EQ(next.lastSeenFeedTimestampMs, 5);
    EXPECT_TRUE(next.isLoading);
    EXPECT_EQ(next.sortMode, QStringLiteral("RANKED"));
}

} // namespace
} // namespace tessaly::core
