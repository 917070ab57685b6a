/*
 * Follows notifications from end to end: a peer writes into a room on a test homeserver, the
 * signed-in session turns the message into a card on a notification server run by the test, and
 * the test sends the user's answers back from there. Tests that look at cards call start first,
 * which installs a service for the wanted capabilities in process-wide singletons; TearDown takes
 * it out again. Waiting is done on signals or repeated checks with an upper time limit. The
 * outcome is then read from the card, from the peer, from the homeserver or from the account's
 * data.
 */
#include "core/social/matrix_social_service.h"
#include "core/notifications/freedesktop_notification_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/notifications/push_notification_service.h"
#include "core/rooms/alerts/room_notification_session.h"
#include "core/utils/room_route_path.h"
#include "platform/matrix/matrix_store.h"
#include "platform/notifications/desktop_notifications.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/core/rooms/alerts/notification_server.h"
#include "tests/core/rooms/encrypted_peer_room.h"
#include "tests/support/next_signal.h"
#include "tests/support/server_process.h"
#include "tests/support/await_ceiling.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSize>

namespace tessaly::core {
namespace {

using testing::NotificationServer;
using testing::ReceivedCard;


// The width and height of a card's "image-data" hint; none without one.
std::optional<QSize> imageSizeOf(const ReceivedCard& card)
{
    if (!card.hints.contains(QStringLiteral("image-data")))
        return std::nullopt;
    const QDBusArgument image = card.hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
    int width = 0;
    int height = 0;
    // The structure begins with the width and the height, which is all that is needed here. The
    // members after them, up to the pixel bytes, are left unread.
    image.beginStructure();
    image >> width >> height;
    return QSize(width, height);
}

// The signed-in session's cards on the desktop's server for what a matrix-nio
// peer writes into an encrypted room, and the user's answers from the card.
class DesktopNotificationsDevserverTest : public EncryptedPeerRoomTest {
protected:
    // The capabilities are a list separated by spaces. They decide which actions and hints the
    // cards carry and whether the body is escaped, so each test picks the kind of server it needs.
    void start(const QString& capabilities)
    {
        // Comes first because the desktop side is connected to this server's bus.
        notifications_ = std::make_unique<NotificationServer>(capabilities);
        ASSERT_TRUE(notifications_->connected());
        auto desktop = std::make_unique<platform::DesktopNotifications>(notifications_->bus());
        // The plain pointers are taken before the moves. Ownership passes through the service to
        // the singleton, so desktop_ and service_ may be used only until TearDown installs another
        // service.
        desktop_ = desktop.get();
        auto service = std::make_unique<FreedesktopNotificationService>(std::move(desktop));
        service_ = service.get();
        PushNotificationService::instance().setSystemNotifications(std::move(service));
        PushNotificationService::instance().setSession(&session_);
        platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    }
    void TearDown() override
    {
        // The session is a member of this fixture and the singleton outlives it, so it is detached
        // while it still exists. The default service then replaces the one tied to this test's
        // server, and the base class cleans up last.
        PushNotificationService::instance().setSession(nullptr);
        PushNotificationService::instance().setSystemNotifications(std::make_unique<DesktopSystemNotificationService>());
        EncryptedPeerRoomTest::TearDown();
    }

    // The server's id of the card for the peer's next message.
    uint peerSends(const QString& roomId, const char* text)
    {
        // The spy has to exist before the peer sends, or a card that arrives while the command
        // runs would be missed.
        QSignalSpy delivered(service_, &FreedesktopNotificationService::delivered);
        EXPECT_TRUE(testing::ok(peer_.run({{"command", "send"}, {"room_id", roomId.toStdString()}, {"body", text}})));
        // If the card came during the command, waiting would be for yet another one and would run
        // into the time limit. A result of 0 means that no card came; the notification protocol
        // gives out no such id.
        if (delivered.isEmpty() && !delivered.wait(tessaly::testing::kAwaitCeilingMs))
            return 0;
        // The second argument of the signal is the id given by the server.
        return delivered.takeFirst().at(1).toUInt();
    }
    // A message of ours whose body ends with the text (a reply's begins with its quote).
    ::testing::AssertionResult peerReceives(const QString& roomId, const std::string& ending)
    {
        // Asks for our own user id as the sender, so a message written by the peer itself can't
        // satisfy the check.
        return testing::ok(peer_.run({{"command", "expect_ending"}, {"room_id", roomId.toStdString()},
                                      {"sender", client().userId().value_or("")}, {"ending", ending}, {"timeout", tessaly::testing::kAwaitCeilingSeconds}}));
    }
    // Until the server was told to close the card; what it records is asked for
    // again now and then, as no signal of ours tells of it.
    bool awaitClosed(uint serverId)
    {
        // The server keeps a list of the ids it was told to close, so a card that was closed
        // before this call counts too.
        return testing::waitUntil(desktop_, &platform::DesktopNotifications::closed,
                                  [&] { return std::ranges::count(notifications_->closed(), serverId) > 0; },
                                  testing::kAwaitCeiling, std::chrono::milliseconds(200));
    }

    std::unique_ptr<NotificationServer> notifications_;
    platform::DesktopNotifications* desktop_ = nullptr;
    FreedesktopNotificationService* service_ = nullptr;
    QStringList routes_;
    std::shared_ptr<testing::OnceGate> navigated_ = std::make_shared<testing::OnceGate>();
    // Stands in for the app's navigation. The route is recorded before the gate opens, so whoever
    // waits on the gate finds it in routes_. Both members are declared earlier and therefore
    // outlive the session that uses them.
    RoomNotificationSession session_{MatrixService::instance(),
                                     {[] { return true; }, [this](const QString& route, bool) {
                                          routes_ << route;
                                          navigated_->open();
                                      }}};
};

TEST_F(DesktopNotificationsDevserverTest, AMessageIsACardThatReadingWithdrawsAndATypedReplyAnswers)
{
    // With inline-reply the card can take typed text itself. The reply action then has that key,
    // and the placeholder hint goes along with it.
    start(QStringLiteral("body actions inline-reply"));
    const QString roomId = encryptedRoomWithPeer("nio-card", "Phòng thẻ");
    ASSERT_FALSE(roomId.isEmpty());

    const uint first = peerSends(roomId, "Họp lúc 9 giờ nhé");
    ASSERT_NE(first, 0U);
    const ReceivedCard card = notifications_->cards().back();
    EXPECT_EQ(card.appName, QStringLiteral("Tessaly@Orvex"));
    EXPECT_EQ(card.summary, QStringLiteral("Phòng thẻ"));
    // Compares the ending alone and leaves open what stands before the colon.
    EXPECT_TRUE(card.body.endsWith(QStringLiteral(": Họp lúc 9 giờ nhé"))) << card.body.toStdString();
    // The list alternates between key and label, so these eight strings are four actions. The key
    // default stands for a click on the card itself.
    EXPECT_EQ(card.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Mở"), QStringLiteral("inline-reply"),
                                         QStringLiteral("Trả lời"), QStringLiteral("veska.action.like"),
                                         QStringLiteral("👍"), QStringLiteral("veska.action.mark_read"),
                                         QStringLiteral("Đã đọc")}));
    EXPECT_EQ(card.hints.value(QStringLiteral("x-kde-reply-placeholder-text")).toString(),
              QStringLiteral("Nhập tin nhắn trả lời..."));
    EXPECT_EQ(imageSizeOf(card), QSize(96, 96)) << "the sender's initials";

    notifications_->answer(QStringLiteral("NotificationReplied"), first, QStringLiteral("Đã nhận, cảm ơn"));
    // In a Matrix reply a blank line parts the quote from the new text. Looking for it shows that
    // the answer went out as a reply and not as a plain message.
    EXPECT_TRUE(peerReceives(roomId, "\n\nĐã nhận, cảm ơn")) << "a reply, its quote first";
    EXPECT_TRUE(awaitClosed(first)) << "the answered card is withdrawn";

    // The first card is already withdrawn, so closing on reading needs a card of its own.
    const uint second = peerSends(roomId, "Còn một việc nữa");
    ASSERT_NE(second, 0U);
    awaitTask(rooms().markAsRead(roomId, true));
    EXPECT_TRUE(awaitClosed(second)) << "reading the room withdraws the server's card";
}

TEST_F(DesktopNotificationsDevserverTest, AServerReadingBodyMarkupGetsThePeersTextEscaped)
{
    // With body-markup the server interprets the body, so characters with a meaning in markup have
    // to arrive escaped to be shown as the peer typed them.
    start(QStringLiteral("body body-markup actions"));
    const QString roomId = encryptedRoomWithPeer("nio-markup", "Phòng markup");
    ASSERT_FALSE(roomId.isEmpty());

    ASSERT_NE(peerSends(roomId, "Mì & phở < 3 &amp;lt;a href=\"http://127.0.0.1:9/\"&amp;gt;bấm"), 0U);
    const ReceivedCard card = notifications_->cards().back();
    // The single ampersand and the less-than sign in "Mì & phở < 3" come out as entities, while
    // the quotation marks stay as they are.
    EXPECT_TRUE(card.body.endsWith(
        QStringLiteral(": Mì &amp; phở &lt; 3 &amp;lt;a href=\"http://127.0.0.1:9/\"&amp;gt;bấm")))
        << card.body.toStdString();
}

TEST_F(DesktopNotificationsDevserverTest, WithoutPreviewsNothingOfTheEncryptedMessageReachesTheServer)
{
    start(QStringLiteral("body actions inline-reply"));
    const QString roomId = encryptedRoomWithPeer("nio-quiet", "Phòng kín");
    ASSERT_FALSE(roomId.isEmpty());
    auto& settings = NotificationSettingsService::instance();
    // A copy of the current settings in which one field changes, so the others keep their values.
    NotificationSettings quiet = settings.current();
    quiet.showMessagePreview = false;
    awaitTask(settings.updateSettings(quiet));

    const uint shown = peerSends(roomId, "Mật khẩu wifi mới là 2468");
    // The settings are shared by the whole process, so they are put back before the id is checked.
    // A failing ASSERT_NE leaves the test at once and would otherwise leave the previews switched
    // off for later tests.
    awaitTask(settings.updateSettings(NotificationSettings{}));
    ASSERT_NE(shown, 0U);
    const ReceivedCard card = notifications_->cards().back();
    // The app's name takes the place of the room's name, so the title doesn't tell where the
    // message was written.
    EXPECT_EQ(card.summary, QStringLiteral("Tessaly@Orvex"));
    EXPECT_EQ(card.body, QStringLiteral("Bạn có tin nhắn mới"));
    EXPECT_EQ(card.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Mở")})) << "no reply, no thumbs-up";
    EXPECT_FALSE(imageSizeOf(card)) << "no sender picture";
    // A hint can carry text as well, so each one is searched for a word of the message. A value
    // without a text form gives an empty string and passes.
    for (auto hint = card.hints.cbegin(); hint != card.hints.cend(); ++hint)
        EXPECT_FALSE(hint.value().toString().contains(QStringLiteral("wifi"))) << hint.key().toStdString();
}

TEST_F(DesktopNotificationsDevserverTest, WithoutInlineReplyTheReplyActionOpensTheRoom)
{
    start(QStringLiteral("body actions"));
    const QString roomId = encryptedRoomWithPeer("nio-open", "Phòng mở");
    ASSERT_FALSE(roomId.isEmpty());
    const uint card = peerSends(roomId, "Xem giúp mình");
    ASSERT_NE(card, 0U);
    // The server can't take typed text, so the card offers an ordinary button with a key of its
    // own, and the placeholder hint is left out.
    EXPECT_TRUE(notifications_->cards().back().actions.contains(QStringLiteral("veska.action.reply")));
    EXPECT_FALSE(notifications_->cards().back().hints.contains(QStringLiteral("x-kde-reply-placeholder-text")));

    notifications_->answer(QStringLiteral("ActionInvoked"), card, QStringLiteral("veska.action.reply"));
    // The answer is handled later, when the bus delivers it, so the test waits for the session to
    // navigate before it reads routes_.
    ASSERT_TRUE(awaitTask(testing::gateOpens(navigated_)));
    EXPECT_EQ(routes_, QStringList{roomRoutePath(roomId)}) << "the room, where the composer takes the answer";
}

TEST_F(DesktopNotificationsDevserverTest, TheThumbsUpActionNeverTakesBackTheUsersReaction)
{
    const QString roomId = createRoom("Phòng thích");
    const QString eventId = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Tin để thích")));
    // Counts on the homeserver and not in the local state. Only reactions from our own user with
    // this exact emoji are counted, and a page without a chunk counts as 0.
    const auto ownThumbs = [&] {
        const Json page = awaitTask(client().api()->relations(roomId.toStdString(), eventId.toStdString(),
                                                              "m.annotation", "m.reaction"));
        int count = 0;
        for (const Json& event : page.value("chunk", Json::array()))
            count += event["sender"] == client().userId().value_or("")
                     && event["content"]["m.relates_to"]["key"] == "👍";
        return count;
    };
    // If the action worked as a toggle, the second press would take the reaction back and the
    // count would be 0. It calls the session directly, so no card and no start are needed.
    for (int press = 0; press < 2; ++press)
        awaitTask(session_.addReaction(roomId, eventId, QStringLiteral("👍")));
    EXPECT_EQ(ownThumbs(), 1);
}

TEST_F(DesktopNotificationsDevserverTest, ASocialCardsAnswersLandOnThePeersComment)
{
    start(QStringLiteral("body actions inline-reply"));
    // The type in the creation content marks the room as a social timeline, which the post and the
    // comments need.
    const QString wall = roomWithPeer("nio-social", "Tường nhóm", false, {{"creation_content", {{"type", "app.social.timeline"}}}});
    ASSERT_FALSE(wall.isEmpty());
    auto& social = MatrixSocialService::instance();
    // The service is one instance for the whole process, so it is reset before this test's account
    // uses it.
    social.resetForNewAccount();
    const QString post = awaitTask(social.publishPost({.content = QStringLiteral("Bài trên tường"), .targetGroupRoomId = wall})).id();
    // The peer's comment, once the room's own card for it came.
    const auto peerComments = [&](const char* text) {
        QSignalSpy delivered(service_, &FreedesktopNotificationService::delivered);
        const Json content = {{"body", text}, {"post_id", post.toStdString()},
                              {"m.relates_to", {{"rel_type", "m.thread"}, {"event_id", post.toStdString()}}}};
        const Json sent = peer_.run({{"command", "send_event"}, {"room_id", wall.toStdString()},
                                     {"type", "app.social.comment"}, {"content", content}});
        EXPECT_TRUE(testing::ok(sent));
        // Waiting for the room's own card here keeps it from being mistaken for the one that
        // showCard waits for later.
        EXPECT_TRUE(!delivered.isEmpty() || delivered.wait(tessaly::testing::kAwaitCeilingMs));
        return sent.value("event_id", "");
    };
    // The card of the comment again, as the social network shows one: it names the post and the comment.
    const auto showCard = [&](const std::string& commentId) {
        // A card for this event was shown a moment ago. Without forgetting it, the second request
        // for the same id could be held back as a repeat.
        PushNotificationService::instance().forgetShownForTesting();
        QSignalSpy delivered(service_, &FreedesktopNotificationService::delivered);
        // The comment is the event itself, so its id goes in here and again as socialCommentId
        // below.
        EventNotificationRequest request{QStringLiteral("Lan bình luận"), QStringLiteral("Lan"), QString::fromStdString(commentId), wall};
        request.isSocialNotification = true;
        request.socialPostId = post;
        // With the post and the comment named, an answer from the card can go to the thread under
        // the post and point at this comment.
        request.socialCommentId = QString::fromStdString(commentId);
        request.socialKind = QStringLiteral("comment");
        EXPECT_TRUE(awaitTask(PushNotificationService::instance().showNotification(std::move(request))));
        if (delivered.isEmpty() && !delivered.wait(tessaly::testing::kAwaitCeilingMs))
            return 0U;
        return delivered.takeFirst().at(1).toUInt();
    };

    const std::string theirs = peerComments("Hay lắm");
    const uint replyCard = showCard(theirs);
    ASSERT_NE(replyCard, 0U);
    notifications_->answer(QStringLiteral("NotificationReplied"), replyCard, QStringLiteral("Cảm ơn Lan"));
    // Looks for an event of ours that is related to the post as a thread. The peer's comment has
    // the same relation but another sender.
    const Json reply = peer_.run({{"command", "expect_related"}, {"room_id", wall.toStdString()}, {"sender", client().userId().value_or("")},
                                  {"rel_type", "m.thread"}, {"event_id", post.toStdString()}, {"timeout", tessaly::testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(testing::ok(reply));
    EXPECT_EQ(reply["type"], "app.social.comment");
    EXPECT_EQ(reply["content"]["body"], "Cảm ơn Lan");
    // The answered comment is named in the app's own field and again in the Matrix reply relation
    // below, while the root of the thread stays the post.
    EXPECT_EQ(reply["content"]["reply_to_comment_id"], theirs);
    EXPECT_EQ(reply["content"]["reply_to_author_id"], peerId_);
    EXPECT_EQ(reply["content"]["m.relates_to"]["m.in_reply_to"]["event_id"], theirs);
    EXPECT_TRUE(awaitClosed(replyCard));

    const std::string liked = peerComments("Thích thì bấm");
    const uint likeCard = showCard(liked);
    ASSERT_NE(likeCard, 0U);
    notifications_->answer(QStringLiteral("ActionInvoked"), likeCard, QStringLiteral("veska.action.like"));
    // The like is looked up on the comment and not on the post: liked is the event that the
    // annotation has to point to.
    const Json heart = peer_.run({{"command", "expect_related"}, {"room_id", wall.toStdString()}, {"sender", client().userId().value_or("")},
                                  {"rel_type", "m.annotation"}, {"event_id", liked}, {"timeout", tessaly::testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(testing::ok(heart));
    EXPECT_EQ(heart["type"], "m.reaction");
    // The same action key that sends a thumbs-up in a chat gives a heart here, written with the
    // variation selector that asks for the emoji form.
    EXPECT_EQ(heart["content"]["m.relates_to"]["key"], "\u2764\uFE0F");
    EXPECT_EQ(heart["content"]["target_author_id"], peerId_);
    EXPECT_TRUE(awaitClosed(likeCard));

    const std::string again = peerComments("Thêm ý nữa");
    const uint readCard = showCard(again);
    ASSERT_NE(readCard, 0U);
    notifications_->answer(QStringLiteral("ActionInvoked"), readCard, QStringLiteral("veska.action.mark_read"));
    EXPECT_TRUE(awaitClosed(readCard));
    // Reads the local copy of the account data, which changes as syncs come in. That is why the
    // check below is repeated on the synced signal.
    const auto readIds = [&] {
        return client().database().accountData("im.veska.social.read_notifications").value_or(Json()).value("ids", Json::array());
    };
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] { return !readIds().empty(); }));
    // The event and the comment share one id, so three references become two entries. The cards
    // answered earlier are not in the list, as they were replied to or liked and not marked as
    // read.
    EXPECT_EQ(readIds(), (Json{again, post.toStdString()})) << "the event, the comment and the post, each once";
}

TEST_F(DesktopNotificationsDevserverTest, WithoutAMessagingTokenNoPusherIsRegistered)
{
    // Lets a sync go by first, so the checks don't pass merely because the session had not got
    // going yet.
    awaitTask(testing::nextEmission(&client(), &platform::matrix::MatrixClient::synced));
    EXPECT_EQ(PushNotificationService::instance().pusherState(), MatrixPusherRegistrationState::waitingForToken);
    QNetworkAccessManager http;
    // Asks the homeserver directly, because the local state alone would not show a pusher that was
    // registered there all the same.
    QNetworkRequest request(QUrl(server_.url().toString() + QStringLiteral("/_matrix/client/v3/pushers")));
    request.setRawHeader("Authorization", "Bearer " + QByteArray::fromStdString(client().accessToken().value_or("")));
    std::unique_ptr<QNetworkReply> reply(http.get(request));
    // The reply can't finish before the event loop runs again, so attaching the spy after the
    // request misses nothing.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    ASSERT_TRUE(finished.wait(tessaly::testing::kAwaitCeilingMs));
    // Parses without exceptions: an answer that is not JSON becomes a discarded value without any
    // keys, and the assertion below reports it.
    const Json body = Json::parse(reply->readAll().toStdString(), nullptr, false);
    ASSERT_TRUE(body.contains("pushers")) << body.dump();
    EXPECT_TRUE(body["pushers"].empty());
}

} // namespace
} // namespace tessaly::core
