/*
 * Runs social alerts end to end: a matrix-nio peer process sends events through the test
 * homeserver, the client syncs them, and the recorder shows which alerts came out. Each test
 * begins with joinFeed, which creates the accounts' shared room and fills in the ids the other
 * helpers use. Silence cannot be waited for, so a test sends an event that must alert after those
 * that must not, and then compares the full list of banners.
 */
#include "core/social/matrix_social_service.h"
#include "tests/core/rooms/alerts/recorded_alerts.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/core/rooms/stored_room_fixture.h"
#include "tests/platform/matrix/nio_peer_process.h"

namespace tessaly::core {
namespace {

const QString kSocialPeerPassword = QStringLiteral("pw-social-peer");

class SocialAlertsDevserverTest : public RoomServiceDevserverTest {
protected:
    // The server address goes in right after the command: {"send", name, ...} becomes {"send",
    // url, name, ...}. The list must therefore hold at least the command.
    testing::ProcessResult peer(QStringList arguments) const
    {
        arguments.insert(1, server_.url().toString());
        return testing::runNioPeer(arguments);
    }

    // Checks the count on each published banner. It is a lower bound, so the tests compare the
    // exact number or the texts afterwards.
    void awaitBanners(size_t count)
    {
        testing::waitUntil(&InAppNotificationService::instance(), &InAppNotificationService::published,
                           [&] { return recorded_->banners.size() >= count; });
    }

    // A social feed of ours that a matrix-nio peer, "Lan Nguyễn", has joined.
    void joinFeed()
    {
        // A fresh name for each run of the helper, so accounts of earlier tests on the server do
        // not clash with it.
        peerLocalpart = QString::fromStdString(testing::uniqueLocalpart("lan"));
        peerId = testing::registerPeerAccount(server_.url().toString(), peerLocalpart, kSocialPeerPassword);
        ASSERT_FALSE(peerId.isEmpty());
        own = QString::fromStdString(*client().userId());
        // The room's first sync is absorbed silently, as every first sync is.
        rooms();
        const Json body = {{"name", "Bảng tin"},
                           {"creation_content", {{"type", "app.social.feed"}}},
                           {"invite", {peerId.toStdString()}}};
        roomId = QString::fromStdString(awaitTask(client().api()->createRoom(body)));
        // The service must list the room before the peer acts in it. Only then does the peer join,
        // greet and take the display name the alerts are expected to carry.
        ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                       [&] { return rooms().getRoomById(roomId).has_value(); }));
        ASSERT_TRUE(testing::nioPeerSucceeded(peer({"join-send-rename", peerLocalpart, kSocialPeerPassword, roomId,
                                                    QStringLiteral("Chào cả nhà"), QStringLiteral("Lan Nguyễn")})));
    }

    // The event id of what the peer sent.
    QString peerSends(const char* type, const Json& content) const
    {
        const testing::ProcessResult sent = peer(
            {"send", peerLocalpart, kSocialPeerPassword, roomId, QString::fromLatin1(type), QString::fromStdString(content.dump())});
        // An EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(testing::nioPeerSucceeded(sent));
        // The peer prints the event id; trimming removes the line end so the id can be compared
        // and sent back.
        return sent.standardOutput.trimmed();
    }

    // Empty until joinFeed fills them; the other helpers and the tests need them set.
    QString peerLocalpart;
    QString peerId;
    QString own;
    QString roomId;
    RecordedAlerts recorded_;
};

// The content carries a false author name and id beside a real mention. The alert must use the
// name from the peer's membership and ignore the claim.
TEST_F(SocialAlertsDevserverTest, APeersPostMentioningTheUserAlertsUnderThePeersOwnName)
{
    joinFeed();
    // The viewer does not follow the peer here, so the mention alone is the reason for the alert.
    const QString postId = peerSends("app.social.post", {{"content", "Chiều nay họp nhé"},
                                                         {"mentions", {own.toStdString()}},
                                                         {"author_name", "Giám đốc"},
                                                         {"author_id", "@boss:localhost"},
                                                         {"display_name", "Giám đốc"}});
    awaitBanners(1);

    // The greeting is no social event, so the post is the one alert.
    ASSERT_EQ(recorded_->banners.size(), 1u);
    const InAppNotification& banner = recorded_->banners.front();
    EXPECT_EQ(banner.title, QStringLiteral("Lan Nguyễn"));
    EXPECT_EQ(banner.body, QStringLiteral("Lan Nguyễn đã nhắc đến bạn trong một bài viết: \"Chiều nay họp nhé\""));
    EXPECT_EQ(banner.type, QStringLiteral("social"));
    // Both ids are the event id the server gave the post, which ties the banner to what the peer
    // sent.
    EXPECT_EQ(banner.notificationId, postId);
    EXPECT_EQ(banner.postId, postId);
    EXPECT_EQ(banner.roomName, QStringLiteral("Nhật ký"));
    ASSERT_EQ(recorded_->desktop.size(), 1u);
    const SystemNotification& desktop = recorded_->desktop.front();
    EXPECT_EQ(desktop.title, QStringLiteral("Nhật ký • Lan Nguyễn"));
    EXPECT_EQ(desktop.body, banner.body);
    EXPECT_EQ(NotificationPayload::decode(desktop.payload).roomId, roomId);
    EXPECT_EQ(NotificationPayload::decode(desktop.payload).eventId, postId);
    EXPECT_FALSE(desktop.body.contains(QStringLiteral("Giám đốc")));
}

// Sends one post and three reactions, of which two are the same, and expects three alerts.
TEST_F(SocialAlertsDevserverTest, AFollowedPeersPostAlertsAndEachReactionOncePerKey)
{
    joinFeed();
    // The list is a JSON object keyed by user id, with an empty object as the entry for the peer.
    const Json following = {{"following", {{peerId.toStdString(), Json::object()}}}};
    awaitTask(client().api()->setAccountData(own.toStdString(), "app.social.following", following));
    const Json mine = {{"content", "Bài của tôi"}};
    const std::string minePost =
        awaitTask(client().api()->sendMessageEvent(roomId.toStdString(), "app.social.post", "mine-1", mine));
    // The follow has to come back through sync first. If the peer posted earlier, the rule could
    // still see a stranger and give no alert.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return MatrixSocialService::isFollowingUser(peerId); }));

    peerSends("app.social.post", {{"content", "Bài mới"}});
    const auto reaction = [&](const char* key) {
        return Json{{"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", minePost}, {"key", key}}}};
    };
    peerSends("m.reaction", reaction("👍"));
    peerSends("m.reaction", reaction("👍"));
    peerSends("m.reaction", reaction("🎉"));
    awaitBanners(3);

    // The repeated reaction came before the last one, so it would show among these.
    std::vector<QString> bodies;
    for (const InAppNotification& banner : recorded_->banners)
        bodies.push_back(banner.body);
    // Comparing the whole list checks the order as well: the post, the first thumbs-up, then the
    // other emoji.
    EXPECT_EQ(bodies, (std::vector<QString>{QStringLiteral("Lan Nguyễn vừa đăng một bài viết mới: \"Bài mới\""),
                                            QStringLiteral("Lan Nguyễn đã bày tỏ cảm xúc 👍 về bài viết của bạn"),
                                            QStringLiteral("Lan Nguyễn đã bày tỏ cảm xúc 🎉 về bài viết của bạn")}));
}

// Authorship is tested both ways: content that wrongly names the user must not alert, and content
// that wrongly names the peer must not hide an alert.
TEST_F(SocialAlertsDevserverTest, OnlyThePostsRealAuthorIsAlertedWhateverTheContentNames)
{
    joinFeed();
    const std::string theirs = peerSends("app.social.post", {{"content", "Bài của Lan"}}).toStdString();
    // Both name the user as the author of the colleague's own post.
    peerSends("m.reaction", {{"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", theirs}, {"key", "👍"}}},
                             {"post_id", theirs}, {"target_author_id", own.toStdString()}});
    peerSends("app.social.comment", {{"content", "Ừ"}, {"post_id", theirs}, {"post_author_id", own.toStdString()}});
    // Only this post is truly the user's; it is sent from the user's own client, not through the
    // peer.
    const std::string mine = awaitTask(
        client().api()->sendMessageEvent(roomId.toStdString(), "app.social.post", "mine-1", {{"content", "Bài của tôi"}}));
    // Names the peer as the target's author although the user wrote the post. Being sent last, it
    // also marks the end of the wait.
    peerSends("m.reaction", {{"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", mine}, {"key", "🎉"}}},
                             {"target_author_id", peerId.toStdString()}});
    awaitBanners(1);

    // A banner for either of the two earlier events would make this more than one.
    ASSERT_EQ(recorded_->banners.size(), 1u);
    EXPECT_EQ(recorded_->banners.front().body, QStringLiteral("Lan Nguyễn đã bày tỏ cảm xúc 🎉 về bài viết của bạn"));
}

} // namespace
} // namespace tessaly::core
