/*
 * Cuts the connection in the middle of feed actions and checks that the feed neither claims
 * success nor loses what was there before. Each test first creates its post or story over a
 * working relay, cuts the relay for one action, restores it and compares the state with the
 * earlier one. A refresh follows, so that the server's view is tested along with the local
 * rollback. failureOf turns a thrown error into the text a user would read.
 */
#include "core/social/feed/feed_action_rules.h"
#include "tests/core/social/feed/feed_devserver_fixture.h"

#include <algorithm>

namespace tessaly::core {
namespace {

// The text the action was refused with; none when it ended normally.
std::optional<QString> failureOf(QCoro::Task<void> task)
{
    try {
        testing::awaitTask(std::move(task));
    } catch (...) {
        // Must be called inside the handler, where the current exception is still set.
        return feedActionErrorText(std::current_exception());
    }
    return std::nullopt;
}

// The feed over a relay that the test cuts, as when the network goes.
using FeedRelayTest = LiveFeedTest<SocialRelayTest>;

// A group room of ours, clear or encrypted as the parameter says.
class FeedRoomRelayTest : public FeedRelayTest, public ::testing::WithParamInterface<bool> {};

// Runs twice, with the parameter false for a clear room and true for an encrypted one, since a
// comment takes a different path to the server in each.
TEST_P(FeedRoomRelayTest, ACommentThatNeverWentIsNotShownAsPostedAndTheRetryPostsItOnce)
{
    const QString room = createRoom("Nhóm dự án", GetParam());
    awaitTask(feed().createPost(QStringLiteral("Họp lúc 9h"), true,
                                {.targetGroupName = QStringLiteral("Nhóm dự án"), .targetGroupRoomId = room}));
    ASSERT_FALSE(feed().state().posts.isEmpty());
    const PostDto post = feed().state().posts.front();
    // An id beginning with '$' is the server's event id, so the post itself is known to be sent
    // before the cut.
    ASSERT_TRUE(post.id().startsWith(u'$'));

    relay_->setCut(true);
    const std::optional<QString> failure = failureOf(feed().addComment(post.id(), QStringLiteral("Tôi tham gia")));
    // Restored before any ASSERT, which returns on failure, so the relay does not stay cut for the
    // teardown.
    relay_->setCut(false);
    ASSERT_TRUE(failure) << "the comment was shown as posted";
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_TRUE(feed().state().commentsByPost.value(post.id()).isEmpty());
    // The count must go back together with the list; one raised for the unsent comment would
    // otherwise remain on the post.
    EXPECT_EQ(shownPost(post.id())->commentsCount(), post.commentsCount());

    awaitTask(feed().addComment(post.id(), QStringLiteral("Tôi tham gia")));
    // Brings the server's copy beside the one shown at once. A single comment afterwards means
    // that the two were joined and that the failed attempt left nothing behind to be sent later.
    awaitTask(feed().refresh());
    const QList<PostComment> comments = feed().state().commentsByPost.value(post.id());
    ASSERT_EQ(comments.size(), 1);
    EXPECT_TRUE(comments.front().id().startsWith(u'$')) << comments.front().id().toStdString();
    EXPECT_EQ(comments.front().content(), QStringLiteral("Tôi tham gia"));
}

INSTANTIATE_TEST_SUITE_P(ClearAndEncrypted, FeedRoomRelayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "encrypted" : "clear"; });

TEST_F(FeedRelayTest, APrivateEditThatWasNotStoredKeepsTheOldText)
{
    awaitTask(feed().createPost(QStringLiteral("Ghi chú riêng"), true, {.visibility = QStringLiteral("PRIVATE")}));
    const PostDto before = feed().state().posts.front();
    // A private post belongs to no room. It is kept in the account data read at the end of this
    // test, so the failing step here is that store and not a room event.
    ASSERT_FALSE(before.roomId());

    relay_->setCut(true);
    const std::optional<QString> failure =
        failureOf(feed().editPost(before.id(), QStringLiteral("Ghi chú đã sửa"), {}, {}, {}));
    relay_->setCut(false);
    ASSERT_TRUE(failure) << "the edit was reported as saved";
    // Compares the whole post, so an edit mark or another changed field would be noticed besides
    // the text.
    EXPECT_EQ(shownPost(before.id()), before);

    awaitTask(feed().refresh());
    ASSERT_TRUE(shownPost(before.id()));
    EXPECT_EQ(shownPost(before.id())->content(), QStringLiteral("Ghi chú riêng"));
    // Read from the server directly, past the feed: one post with the old text shows that the edit
    // was not stored there in part or added as a second entry.
    const Json kept = serverAccountData("im.veska.social.my_posts").value("posts", Json::array());
    ASSERT_EQ(kept.size(), 1u) << kept.dump();
    EXPECT_EQ(kept[0].value("content", ""), "Ghi chú riêng");
}

TEST_F(FeedRelayTest, AStoryWhoseDeletionFailedComesBackAndStays)
{
    awaitTask(feed().createStory(QStringLiteral("Biển"), QStringLiteral("gradient:1")));
    ASSERT_FALSE(feed().state().stories.isEmpty());
    const QString story = feed().state().stories.front().id;
    ASSERT_TRUE(story.startsWith(u'$'));
    // The story's room holds it, as after the sync that showed it.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const std::vector<platform::matrix::Room> joined = client().rooms();
        return std::any_of(joined.begin(), joined.end(), [&](const platform::matrix::Room& room) {
            return client().database().event(room.id(), story.toStdString()).has_value();
        });
    }));

    relay_->setCut(true);
    const std::optional<QString> failure = failureOf(feed().deleteStory(story));
    relay_->setCut(false);
    ASSERT_TRUE(failure) << "the deletion was reported as done";
    // The fixed beginning is checked and the rest left open, as the reason after it depends on how
    // the connection failed.
    EXPECT_TRUE(failure->startsWith(QStringLiteral("Không thể xóa Tin 24h trên Matrix: "))) << failure->toStdString();
    ASSERT_FALSE(feed().state().stories.isEmpty());
    EXPECT_EQ(feed().state().stories.front().id, story);

    awaitTask(feed().refresh());
    const QList<StoryItem>& stories = feed().state().stories;
    // Looks for the id anywhere, because a refresh may bring other stories or another order.
    EXPECT_TRUE(std::any_of(stories.begin(), stories.end(), [&](const StoryItem& item) { return item.id == story; }))
        << "a sync brings the story back";
}

} // namespace
} // namespace tessaly::core
