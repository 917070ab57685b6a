/*
 * Drives a signed-in client and a matrix-nio peer through an encrypted room and checks which
 * in-app banners and desktop notifications the peer's events raise. The tests send through
 * peerSends(), which notes how long the recorder's lists are, has the peer send, waits for the
 * banner and hands back both alerts as a pair. The settings and the banner service are
 * process-wide singletons, so a test that changes the settings has to put them back itself. Unread
 * counts and the room list are read only after a banner or a sync has shown that the peer's
 * earlier events arrived.
 */
#include "core/notifications/notification_settings_service.h"
#include "tests/core/rooms/alerts/recorded_alerts.h"
#include "tests/core/rooms/encrypted_peer_room.h"
#include "tests/support/next_turn.h"

#include <QDir>

namespace tessaly::core {
namespace {

// Alerts of the signed-in session for messages a matrix-nio peer sends into
// an encrypted room of ours.
class MessageAlertsDevserverTest : public EncryptedPeerRoomTest {
protected:
    // The banner of the peer's next message in the room, and the desktop
    // notification raised with it; "send_clear" sends it unencrypted.
    std::pair<std::optional<InAppNotification>, std::optional<SystemNotification>>
    peerSends(const QString& roomId, const char* text, const char* command = "send")
    {
        // Both lengths are taken before the peer sends. Taken later, they could already include
        // the new alert, and the search below would start past it.
        const size_t bannersBefore = recorded_->banners.size();
        const size_t shown = recorded_->desktop.size();
        // An EXPECT, because gtest's ASSERT macros return without a value and so do not compile in
        // a function that returns a pair. After a failed send the wait still runs, and the
        // caller's check of the banner fails too.
        EXPECT_TRUE(testing::ok(peer_.run({{"command", command}, {"room_id", roomId.toStdString()}, {"body", text}})));
        // The banner may have come while the peer was still answering.
        const auto messageBanner = [&]() -> std::optional<InAppNotification> {
            // Only entries added since the call count, and the first one for this room with type
            // "message" wins. Banners of other rooms or other types are passed over and do not end
            // the wait.
            for (size_t i = bannersBefore; i < recorded_->banners.size(); ++i)
                if (recorded_->banners[i].roomId == roomId && recorded_->banners[i].type == QLatin1String("message"))
                    return recorded_->banners[i];
            return std::nullopt;
        };
        // Checks before it waits, as an emission that has already happened would not come again.
        // Each emission leads to a new look, since it may belong to another banner. When the wait
        // itself yields false the loop gives up, and the banner returned is empty.
        while (!messageBanner()
               && awaitTask(testing::nextEmission(&InAppNotificationService::instance(),
                                                  &InAppNotificationService::published))) {
        }
        // Queued calls run before the desktop list is measured, so a notification raised by one of
        // them still counts as this message's.
        testing::runQueuedCalls();
        if (recorded_->desktop.size() == shown)
            return {messageBanner(), std::nullopt};
        // The desktop list is not filtered by room: if it grew at all, its last entry is taken as
        // the one belonging to this message.
        return {messageBanner(), recorded_->desktop.back()};
    }

    // gtest builds a new fixture for each test, so each starts with a recorder of its own. As a
    // member of the derived class it is destroyed before the base fixture's parts.
    RecordedAlerts recorded_;
};

TEST_F(MessageAlertsDevserverTest, APeersEncryptedMessageAlertsWithItsTextAndWithoutPreviewNothingOfItShows)
{
    const QString roomId = encryptedRoomWithPeer("nio-alerts", "Phòng mã hoá");
    ASSERT_FALSE(roomId.isEmpty());

    // Sent with the settings as they stand, to show that the alerts do carry the decrypted text.
    // Without this half, the absence checks further down could pass for the wrong reason.
    const auto [banner, desktop] = peerSends(roomId, "Họp lúc 9 giờ nhé");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->body, QStringLiteral("Họp lúc 9 giờ nhé"));
    EXPECT_EQ(banner->roomName, QStringLiteral("Phòng mã hoá"));
    ASSERT_TRUE(desktop);
    EXPECT_EQ(desktop->title, QStringLiteral("Phòng mã hoá"));
    // Only the end is compared: the body is the sender's name, then ": " and the text, and the
    // name is not fixed by this test.
    EXPECT_TRUE(desktop->body.endsWith(QStringLiteral(": Họp lúc 9 giờ nhé"))) << desktop->body.toStdString();
    EXPECT_EQ(desktop->actions.size(), 3);
    EXPECT_FALSE(desktop->largeIcon.isEmpty()) << "the sender's initials";

    // Works on a copy of the current settings, so only the preview switch differs between the two
    // sends.
    NotificationSettings quiet = NotificationSettingsService::instance().current();
    quiet.showMessagePreview = false;
    NotificationSettingsService::instance().setCurrent(quiet);
    const auto [hidden, hiddenDesktop] = peerSends(roomId, "Mật khẩu wifi mới");
    // The defaults go back before the first ASSERT of this half. A failed ASSERT leaves the test
    // at once, and the singleton would keep previews off for the tests that run after it.
    NotificationSettingsService::instance().setCurrent(NotificationSettings{});
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->body, QStringLiteral("Bạn có tin nhắn mới"));
    EXPECT_FALSE(hidden->avatarUrl);
    ASSERT_TRUE(hiddenDesktop);
    // Nothing of the encrypted message reaches the system's card.
    EXPECT_EQ(hiddenDesktop->title, QStringLiteral("Tessaly@Orvex"));
    EXPECT_EQ(hiddenDesktop->body, QStringLiteral("Bạn có tin nhắn mới"));
    EXPECT_EQ(hiddenDesktop->subText, QStringLiteral("Tessaly@Orvex"));
    // The visible notification above has three actions and an icon; with previews off both are
    // gone, along with the picture and the room's name in the title.
    EXPECT_TRUE(hiddenDesktop->actions.isEmpty());
    EXPECT_TRUE(hiddenDesktop->largeIcon.isEmpty());
    EXPECT_TRUE(hiddenDesktop->picture.isEmpty());
    EXPECT_TRUE(hiddenDesktop->privateVisibility);
    // The payload is not shown as text but travels with the notification, so it is searched for a
    // word of the sent message.
    EXPECT_FALSE(hiddenDesktop->payload.contains(QStringLiteral("wifi")));
}

TEST_F(MessageAlertsDevserverTest, AMessageSentUnencryptedIntoAnEncryptedRoomAlertsUnderItsMark)
{
    const QString roomId = encryptedRoomWithPeer("nio-alerts-clear", "Phòng mã hoá");
    ASSERT_FALSE(roomId.isEmpty());
    // The mark ends in a line break and leads the whole text. In the desktop body it therefore
    // stands before the sender's name, as mark, name, ": " and message, which is why the start and
    // the end are checked apart.
    const QString mark = QStringLiteral("🔓 Tin nhắn này được gửi không mã hoá\n");

    const auto [banner, desktop] = peerSends(roomId, "Chuyển khoản gấp", "send_clear");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->body, mark + QStringLiteral("Chuyển khoản gấp"));
    ASSERT_TRUE(desktop);
    EXPECT_TRUE(desktop->body.startsWith(mark)) << desktop->body.toStdString();
    EXPECT_TRUE(desktop->body.endsWith(QStringLiteral(": Chuyển khoản gấp"))) << desktop->body.toStdString();

    // An encrypted message into the same room carries no mark, so the mark depends on how the
    // single message was sent and not on the room.
    const auto [sealed, sealedDesktop] = peerSends(roomId, "Họp lúc 9 giờ nhé");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->body, QStringLiteral("Họp lúc 9 giờ nhé"));
    ASSERT_TRUE(sealedDesktop);
    EXPECT_FALSE(sealedDesktop->body.contains(mark)) << sealedDesktop->body.toStdString();
}

TEST_F(MessageAlertsDevserverTest, CallSignallingInAnEncryptedDirectChatNeitherAlertsNorCountsAsUnread)
{
    const Json direct = {{"preset", "trusted_private_chat"}, {"is_direct", true}};
    const QString roomId = encryptedRoomWithPeer("nio-call-alerts", "Phòng riêng", direct);
    ASSERT_FALSE(roomId.isEmpty());
    // Noted before the call events go out. peerSends() takes its own lengths later and would step
    // over a banner that one of these events had raised.
    const size_t bannersBefore = recorded_->banners.size();
    const size_t desktopBefore = recorded_->desktop.size();
    const Json offer = {{"type", "offer"}, {"sdp", "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\n"}};
    // Five event types of one call. Together with the text message sent afterwards they make the
    // six events counted at the end.
    const std::pair<const char*, Json> calls[] = {
        {"m.call.invite", {{"lifetime", 60000}, {"offer", offer}}},
        {"m.call.candidates", {{"candidates", {{{"candidate", "candidate:1 1 udp 1 127.0.0.1 9 typ host"},
                                                {"sdpMid", "0"}, {"sdpMLineIndex", 0}}}}}},
        {"m.call.answer", {{"answer", {{"type", "answer"}, {"sdp", "v=0\r\n"}}}}},
        {"m.call.select_answer", {{"selected_party_id", "OTHER"}}},
        {"m.call.hangup", {{"reason", "user_hangup"}}},
    };
    for (const auto& [type, body] : calls) {
        Json content = body;
        // Adds the fields the five contents share; the table holds only what differs between them.
        content.update({{"call_id", "nio-call-alerts"}, {"party_id", "NIOPEER"}, {"version", "1"}});
        ASSERT_TRUE(testing::ok(peer_.run({{"command", "send_event"}, {"room_id", roomId.toStdString()},
                                           {"type", type}, {"content", content}})));
    }

    // The message after them alerts; nothing came before it.
    const auto [banner, desktop] = peerSends(roomId, "Gọi lại sau nhé");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->body, QStringLiteral("Gọi lại sau nhé"));
    // Gathers the room's banners whatever their type, unlike peerSends(), so a call event that
    // alerted under another type would show up here as well.
    std::vector<QString> bodies;
    for (size_t i = bannersBefore; i < recorded_->banners.size(); ++i)
        if (recorded_->banners[i].roomId == roomId)
            bodies.push_back(recorded_->banners[i].body);
    EXPECT_EQ(bodies, std::vector<QString>{QStringLiteral("Gọi lại sau nhé")});
    // Counts across all rooms: exactly one desktop notification, that of the text message, since
    // the length was noted.
    EXPECT_EQ(recorded_->desktop.size(), desktopBefore + 1);

    // The server counted all six, unable to read them; the call signalling is no unread message.
    const auto room = client().getRoomById(roomId.toStdString());
    ASSERT_TRUE(room);
    // Six is the five call events plus the message. Their stored type is the encrypted one, so
    // from the type alone the server cannot tell a call event from a message.
    const std::vector<platform::matrix::StoredEvent> stored = room->latestEvents(6);
    EXPECT_TRUE(std::all_of(stored.begin(), stored.end(),
                            [](const auto& event) { return event.type == "m.room.encrypted"; }))
        << "the peer's events came encrypted";
    EXPECT_EQ(room->unreadNotifications().notificationCount, 6);
    const auto info = rooms().getRoomInfoById(roomId);
    ASSERT_TRUE(info);
    // The room list shows 6 - 5 = 1: the call events are taken off the server's count and the text
    // message stays.
    EXPECT_EQ(info->unreadCount, 1);
}

// In a direct chat the peer may set any state: the social partition hides the
// chat and routes its messages away from message alerts only when the room's
// creator or we set it.
TEST_F(MessageAlertsDevserverTest, APeersSocialPartitionNeitherHidesTheChatNorSilencesItsMessages)
{
    const Json direct = {{"preset", "trusted_private_chat"}, {"is_direct", true}};
    const QString roomId = encryptedRoomWithPeer("nio-partition", "Phòng riêng", direct);
    ASSERT_FALSE(roomId.isEmpty());
    const std::string own = client().userId().value_or("");
    // Asks for the room list anew on each call, so it can be used before and after the partition
    // changes.
    const auto listed = [&] {
        const std::vector<RoomInfo> chats = rooms().getRooms();
        return std::any_of(chats.begin(), chats.end(), [&](const RoomInfo& chat) { return chat.roomId == roomId; });
    };
    // Until a sync brought the partition from us or from the peer.
    const auto partitionArrives = [&](bool ours) {
        // Both sides write the same content, so the sender alone tells the two states apart. While
        // no partition has arrived the condition is false whichever side is asked for, and the
        // wait goes on.
        return testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto room = client().getRoomById(roomId.toStdString());
            const auto partition = room ? room->state("app.social.partition") : std::nullopt;
            return partition && (partition->sender == own) == ours;
        });
    };
    const Json feed = {{"partition", "feed"}};

    ASSERT_TRUE(testing::ok(peer_.run({{"command", "put_state"}, {"room_id", roomId.toStdString()},
                                       {"type", "app.social.partition"}, {"content", feed}})));
    // Without this wait the next check could pass simply because the peer's state had not reached
    // the client yet.
    ASSERT_TRUE(partitionArrives(false));
    EXPECT_TRUE(listed());
    const auto [banner, desktop] = peerSends(roomId, "Tin nhắn vẫn báo");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->body, QStringLiteral("Tin nhắn vẫn báo"));

    // Sending is not enough: the room list is checked only after our own state has come back
    // through a sync and replaced the peer's.
    awaitTask(client().api()->sendStateEvent(roomId.toStdString(), "app.social.partition", "", feed));
    ASSERT_TRUE(partitionArrives(true));
    EXPECT_FALSE(listed()) << "our own partition still makes the room social";
}

} // namespace
} // namespace tessaly::core
