/*
 * Follows a single post from another person through the real server into our feed and out again,
 * once in a clear room and once in an encrypted one. The feed is already running when the rooms
 * are created, so the post and its deletion have to reach it through syncs; feedHolds waits on the
 * notifier's changed signal until the post is there or gone.
 */
#include "tests/core/social/feed/feed_devserver_fixture.h"

namespace tessaly::core {
namespace {

Json postContent(const char* text)
{
    // The text is repeated as message body, as plain content and inside the nested record, so
    // whichever of them is read gives the same words.
    return {{"msgtype", "m.text"}, {"body", text}, {"content", text}, {"im.veska.post", {{"content", text}}}};
}

TEST_F(FeedDevserverTest, AColleaguesPostInAClearWallArrivesThroughTheSyncAndItsDeletionTakesItAway)
{
    const QString wall = createRoom("Tường", {{"creation_content", {{"type", "app.social.timeline"}}}});
    const QStringList ids = peerPlays({wall}, Json::array({{{"room", wall.toStdString()}, {"type", "app.social.post"},
                                                            {"content", postContent("Chào buổi sáng")}}}));
    // One id per played event; the lines below index the first without another check.
    ASSERT_EQ(ids.size(), 1);
    ASSERT_TRUE(feedHolds(ids[0], true));
    EXPECT_EQ(feed_->activeUserId(), own);
    const std::optional<PostDto> shown = shownPost(ids[0]);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->content(), QStringLiteral("Chào buổi sáng"));
    EXPECT_EQ(shown->author().matrixId(), peerId);

    // Sent by the post's author, so the feed learns of it as someone else's event.
    peerPlays({wall}, Json::array({{{"room", wall.toStdString()}, {"redact", ids[0].toStdString()}}}));
    EXPECT_TRUE(feedHolds(ids[0], false));
}

TEST_F(FeedDevserverTest, AFriendsPostInAnEncryptedRoomArrivesDecryptedAndGoesWhenDeletedElsewhere)
{
    const QString room = createRoom("Bạn bè", {{"creation_content", {{"type", "app.social.timeline"}}},
                                               {"initial_state", Json::array({{{"type", "m.room.encryption"}, {"state_key", ""},
                                                                               {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}})}});
    // The friend must be a member before sending, as an outsider cannot post into the room.
    ASSERT_TRUE(friendJoins(room));
    // Encrypted with the friend's own keys, so seeing the text below means our session received
    // the room key and decrypted it.
    const Json sent = friend_.run({{"command", "send_event"}, {"room_id", room.toStdString()}, {"type", "app.social.post"},
                                   {"content", postContent("Chỉ bạn bè thấy")}});
    ASSERT_TRUE(testing::ok(sent));
    const QString postId = QString::fromStdString(sent.value("event_id", ""));
    ASSERT_TRUE(feedHolds(postId, true));
    const std::optional<PostDto> shown = shownPost(postId);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->content(), QStringLiteral("Chỉ bạn bè thấy"));

    // The room's owner removes it from another device, past this feed's own actions.
    awaitTask(client().api()->redact(room.toStdString(), postId.toStdString(), "feed-test-1"));
    EXPECT_TRUE(feedHolds(postId, false));
}

} // namespace
} // namespace tessaly::core
