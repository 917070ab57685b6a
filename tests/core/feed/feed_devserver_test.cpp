/*
 * Runs the feed against a live devserver session: a second user posts from a matrix-nio client,
 * and the tests wait for the post to show up in the feed's state and to leave it after a
 * redaction. One test covers a clear room, the other a room encrypted from its creation. The feed
 * is built after the base fixture has set up the session, and is taken down before it.
 */
#include "core/feed/feed_notifier.h"
#include "tests/core/matrix/social/social_nio_friend_fixture.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"

namespace tessaly::core {
namespace {

// Carries the same text in body, in content and in the im.veska.post block, so the expected text
// is the same whichever of them is read.
Json postContent(const char* text)
{
    return {{"msgtype", "m.text"}, {"body", text}, {"content", text}, {"im.veska.post", {{"content", text}}}};
}

// The app's feed holder over our session on the devserver; colleagues post with matrix-nio.
class FeedDevserverTest : public SocialNioFriendTest {
protected:
    void SetUp() override
    {
        SocialNioFriendTest::SetUp();
        // The base setup may skip or fail the test; there is then no session to build a feed on,
        // and feed_ stays null.
        if (IsSkipped() || HasFatalFailure())
            return;
        setCredentialStoreForTesting(&secure_);
        feed_ = std::make_unique<FeedNotifier>();
        feed_->start();
    }
    void TearDown() override
    {
        // Null when SetUp returned early. Otherwise pending cache writes are awaited first, since
        // the feed, the credential store and the base session are taken away right after.
        if (feed_)
            testing::awaitTask(feed_->whenCachesWritten());
        feed_.reset();
        setCredentialStoreForTesting(nullptr);
        SocialNioFriendTest::TearDown();
    }

    bool feedHolds(const QString& postId, bool held) const
    {
        // Checks again on the feed's changed signal until the post's presence equals held: true
        // waits for it to arrive, false for it to go. Waiting on false for a post that never
        // arrived would succeed at once, so the tests first wait for true.
        return testing::waitUntil(feed_.get(), &FeedNotifier::changed, [&] {
            const QList<PostDto>& posts = feed_->state().posts;
            return std::any_of(posts.begin(), posts.end(), [&](const PostDto& p) { return p.id() == postId; }) == held;
        });
    }

    testing::TemporaryPreferences preferences_;
    testing::InMemorySecureStorage secure_;
    std::unique_ptr<FeedNotifier> feed_;
};

TEST_F(FeedDevserverTest, AColleaguesPostInAClearWallArrivesThroughTheSyncAndItsDeletionTakesItAway)
{
    const QString wall = createRoom("Tường", {{"creation_content", {{"type", "app.social.timeline"}}}});
    const QStringList ids = peerPlays({wall}, Json::array({{{"room", wall.toStdString()}, {"type", "app.social.post"},
                                                            {"content", postContent("Chào buổi sáng")}}}));
    ASSERT_EQ(ids.size(), 1);
    // Must be an ASSERT: the find_if result below is dereferenced without a check against end().
    ASSERT_TRUE(feedHolds(ids[0], true));
    EXPECT_EQ(feed_->activeUserId(), own);
    const QList<PostDto>& posts = feed_->state().posts;
    const auto shown = std::find_if(posts.begin(), posts.end(), [&](const PostDto& p) { return p.id() == ids[0]; });
    EXPECT_EQ(shown->content(), QStringLiteral("Chào buổi sáng"));
    EXPECT_EQ(shown->author().matrixId(), peerId);

    // The author redacts the post from the peer's side, so the feed can learn of it only through
    // the sync.
    peerPlays({wall}, Json::array({{{"room", wall.toStdString()}, {"redact", ids[0].toStdString()}}}));
    EXPECT_TRUE(feedHolds(ids[0], false));
}

TEST_F(FeedDevserverTest, AFriendsPostInAnEncryptedRoomArrivesDecryptedAndGoesWhenDeletedElsewhere)
{
    // Encryption is part of the initial state, so the room is never clear, not even for its first
    // post.
    const QString room = createRoom("Bạn bè", {{"creation_content", {{"type", "app.social.timeline"}}},
                                               {"initial_state", Json::array({{{"type", "m.room.encryption"}, {"state_key", ""},
                                                                               {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}})}});
    // The friend has to be a member before the command client can send into the room.
    ASSERT_TRUE(friendJoins(room));
    const Json sent = friend_.run({{"command", "send_event"}, {"room_id", room.toStdString()}, {"type", "app.social.post"},
                                   {"content", postContent("Chỉ bạn bè thấy")}});
    ASSERT_TRUE(testing::ok(sent));
    const QString postId = QString::fromStdString(sent.value("event_id", ""));
    // Again an ASSERT, as the lookup below relies on the post being there.
    ASSERT_TRUE(feedHolds(postId, true));
    const QList<PostDto>& posts = feed_->state().posts;
    const auto shown = std::find_if(posts.begin(), posts.end(), [&](const PostDto& p) { return p.id() == postId; });
    EXPECT_EQ(shown->content(), QStringLiteral("Chỉ bạn bè thấy"));

    // The room's owner removes it from another device, past this feed's own actions.
    awaitTask(client().api()->redact(room.toStdString(), postId.toStdString(), "feed-test-1"));
    EXPECT_TRUE(feedHolds(postId, false));
}

} // namespace
} // namespace tessaly::core
