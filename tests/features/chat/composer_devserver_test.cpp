/*
 * Runs the composer and the typing notices against a development server, with a matrix-nio peer as
 * the second member of a room. Our actions are checked from two sides: in the state our own sync
 * brings back, and by asking the peer what it sees. Nearly every step therefore sends something,
 * waits through syncs until a condition holds, and only then checks the result. The fixture sets
 * up a new peer account and room for each test.
 */
#include "core/services/chat_preferences_service.h"
#include "features/chat/composer/chat_composer_controller.h"
#include "features/chat/composer/chat_typing_sender.h"
#include "features/chat/composer/chat_typing_users.h"
#include "platform/matrix/room_typing.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/platform/matrix/nio_peer_process.h"
#include "tests/support/await_ceiling.h"

#include <QSignalSpy>
#include <algorithm>
#include <functional>

namespace tessaly::features::chat {
namespace {

using namespace std::chrono_literals;
using core::awaitTask;
using Json = nlohmann::ordered_json;

// Our composer and typing in a room shared with a matrix-nio peer.
class ComposerDevserverTest : public core::RoomServiceDevserverTest {
protected:
    // The order matters: the peer's account must exist before the room is created, because the
    // invite needs its id, and the peer can join only after that. The final wait lasts until our
    // own sync knows the peer as a member, which the typing line needs to name it.
    void SetUp() override
    {
        core::RoomServiceDevserverTest::SetUp();
        url_ = server_.url().toString();
        nioUser_ = QString::fromStdString(testing::uniqueLocalpart("nio-typer"));
        nioUserId_ = testing::registerPeerAccount(url_, nioUser_, kNioPassword);
        ASSERT_FALSE(nioUserId_.isEmpty());
        // The inner braces around the single id make a JSON array with one element, the form that
        // invite takes.
        Json body = {{"name", "Gõ phím"}, {"invite", {nioUserId_.toStdString()}}};
        roomId_ = QString::fromStdString(awaitTask(client().api()->createRoom(body)));
        ASSERT_TRUE(nio({"join", roomId_}));
        ASSERT_TRUE(until([&] {
            const auto room = rooms().getRoomById(roomId_);
            return room && room->memberState(nioUserId_.toStdString()).has_value();
        }));
        ownId_ = session().userId().value_or(QString());
    }

    ::testing::AssertionResult nio(const QStringList& arguments)
    {
        // Puts the server, user and password right behind the command word, so {"join", room} runs
        // as join, url, user, password, room.
        return testing::nioPeerSucceeded(
            testing::runNioPeer(QStringList{arguments.first(), url_, nioUser_, kNioPassword} + arguments.mid(1)));
    }

    // Lets the sync loop run until the condition holds.
    static bool until(const std::function<bool()>& condition)
    {
        return testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, condition);
    }

    // Reads the typing list that sync delivered, not what we meant to send, so a true answer for
    // our own id means that the server accepted the notice.
    bool typingSeenByUs(const QString& userId) const
    {
        const auto& users = platform::matrix::RoomTyping::of(client()).usersTyping(roomId_.toStdString());
        return std::find(users.begin(), users.end(), userId.toStdString()) != users.end();
    }

    // Fetches up to 50 events, newest first, straight from the server and so independent of our
    // local timeline.
    Json serverEvents() const
    {
        return awaitTask(client().api()->messages(roomId_.toStdString(), std::nullopt,
                                                  platform::matrix::Direction::Backward, 50))["chunk"];
    }

    static constexpr const char* kNioPassword = "nio-pw-123456";
    QString url_;
    QString nioUser_;
    QString nioUserId_;
    QString roomId_;
    QString ownId_;
};

TEST_F(ComposerDevserverTest, OurTypingReachesThePeerAndARoomChangeStopsIt)
{
    ChatTypingSender sender;
    sender.setRoomId(roomId_);
    sender.textChanged(QStringLiteral("Đang viết"), false);
    // Waiting for our own sync first means the server already has the notice when the peer is
    // asked.
    ASSERT_TRUE(until([&] { return typingSeenByUs(ownId_); })) << "the server took our start";
    EXPECT_TRUE(nio({"expect-typing", roomId_, ownId_, "on"}));

    // Text typed while editing a message tells nothing; leaving the room stops what was told.
    sender.textChanged(QStringLiteral("Đang viết thêm"), true);
    // We need not be a member of this room; moving away from the old one is enough to send the
    // stop there.
    sender.setRoomId(QStringLiteral("!elsewhere:example.org"));
    ASSERT_TRUE(until([&] { return !typingSeenByUs(ownId_); })) << "the old room was told the stop";
    EXPECT_TRUE(nio({"expect-typing", roomId_, ownId_, "off"}));

    // Back in the room, the next keystroke makes a new owner that starts again; clearing the text stops it.
    sender.setRoomId(roomId_);
    sender.textChanged(QStringLiteral("Lại"), false);
    ASSERT_TRUE(until([&] { return typingSeenByUs(ownId_); }));
    // Spaces alone count as cleared text.
    sender.textChanged(QStringLiteral("   "), false);
    ASSERT_TRUE(until([&] { return !typingSeenByUs(ownId_); }));
    EXPECT_TRUE(nio({"expect-typing", roomId_, ownId_, "off"}));
}

TEST_F(ComposerDevserverTest, TypingStopsWhenNoChangeFollowsAndAfterTheUserTurnsItOff)
{
    ChatTypingSender sender;
    // Shortens the idle time to 300 ms so that the test can wait for the stop.
    sender.setIdleIntervalForTesting(300);
    sender.setRoomId(roomId_);
    sender.textChanged(QStringLiteral("Đang nghĩ"), false);
    ASSERT_TRUE(until([&] { return typingSeenByUs(ownId_); }));
    // Nothing more is typed: the idle stop withdraws the start.
    ASSERT_TRUE(until([&] { return !typingSeenByUs(ownId_); })) << "the idle stop reached the server";
    EXPECT_TRUE(nio({"expect-typing", roomId_, ownId_, "off"}));

    sender.textChanged(QStringLiteral("Đang nghĩ tiếp"), false);
    ASSERT_TRUE(until([&] { return typingSeenByUs(ownId_); }));
    EXPECT_TRUE(nio({"expect-typing", roomId_, ownId_, "on"}));
    auto& preferences = core::ChatPreferencesService::instance();
    // A copy, from which only the typing switch is changed and which is written back at the end.
    const core::ChatPreferences before = preferences.current();
    core::ChatPreferences off = before;
    off.sendTypingNotifications = false;
    preferences.update(off);
    // Any change after turning it off withdraws the start; later ones tell nothing.
    sender.textChanged(QStringLiteral("Đang nghĩ tiếp nữa"), false);
    ASSERT_TRUE(until([&] { return !typingSeenByUs(ownId_); }));
    sender.textChanged(QStringLiteral("Đang nghĩ tiếp nữa rồi"), false);
    // That nothing arrives cannot be waited for directly, so a few more syncs, each with a limit
    // of one second, give an unwanted start time to show up.
    for (int round = 0; round < 3; ++round)
        awaitTask(testing::nextEmission(&client(), &platform::matrix::MatrixClient::synced, 1s));
    EXPECT_FALSE(typingSeenByUs(ownId_));
    EXPECT_TRUE(nio({"expect-typing", roomId_, ownId_, "off"}));
    // The preferences service is one shared instance, so the changed switch would otherwise stay
    // in force for tests that run later in this process.
    preferences.update(before);
}

TEST_F(ComposerDevserverTest, ThePeersTypingShowsInTheTypingLineUntilItStops)
{
    ChatTypingUsers users;
    users.setRoomId(roomId_);
    EXPECT_EQ(users.typingText(), QString());

    ASSERT_TRUE(nio({"typing", roomId_, "on"}));
    ASSERT_TRUE(until([&] { return !users.typingText().isEmpty(); }));
    const auto room = rooms().getRoomById(roomId_);
    ASSERT_TRUE(room);
    QString name = QString::fromStdString(room->memberDisplayName(nioUserId_.toStdString()));
    // A member without a display name appears in the line by user id.
    if (name.isEmpty())
        name = nioUserId_;
    EXPECT_EQ(users.typingText(), name + QStringLiteral(" đang nhập..."));

    // Our own typing never shows in our line.
    ChatTypingSender sender;
    sender.setRoomId(roomId_);
    sender.textChanged(QStringLiteral("cùng gõ"), false);
    ASSERT_TRUE(until([&] { return typingSeenByUs(ownId_); }));
    // By now the room's typing list holds our id as well, so the unchanged line shows that it is
    // filtered out and not merely late.
    EXPECT_EQ(users.typingText(), name + QStringLiteral(" đang nhập..."));

    ASSERT_TRUE(nio({"typing", roomId_, "off"}));
    ASSERT_TRUE(until([&] { return users.typingText().isEmpty(); }));
}

TEST_F(ComposerDevserverTest, ASendTurnsShortcodesIntoEmojiAndItsEchoEmptiesTheComposer)
{
    ChatComposerController composer;
    composer.setRoomId(roomId_);
    // The spies are set up before the send, since a signal emitted earlier would not be counted.
    QSignalSpy scrolls(&composer, &ChatComposerController::scrollToBottomRequested);
    QSignalSpy typingStops(&composer, &ChatComposerController::typingStopRequested);
    // The outer spaces are dropped, :fire: is replaced even between two letters, and :) becomes a
    // smiley, which gives "x🔥y 😊".
    composer.controller().setText(QStringLiteral("  x:fire:y :)"));
    // The checks below follow without another wait, so the task must end only after the echo has
    // been handled.
    awaitTask(composer.send());
    EXPECT_EQ(composer.text(), QString()) << "the echo emptied it";
    EXPECT_FALSE(composer.isSending());
    EXPECT_GE(scrolls.count(), 1);
    EXPECT_EQ(typingStops.count(), 1);
    EXPECT_TRUE(nio({"expect", roomId_, QStringLiteral("x🔥y 😊"), ownId_}));

    // A reply to the peer's message carries its relation, and the reply target is let go on the echo.
    const std::string nioEvent =
        testing::runNioPeer({"send", url_, nioUser_, kNioPassword, roomId_, "m.room.message",
                             QString::fromStdString(Json({{"msgtype", "m.text"}, {"body", "Hỏi nè"}}).dump())})
            .standardOutput.trimmed()
            .toStdString();
    ASSERT_FALSE(nioEvent.empty());
    QSignalSpy replyCleared(&composer, &ChatComposerController::replyCleared);
    composer.setReplyEventId(QString::fromStdString(nioEvent));
    composer.controller().setText(QStringLiteral("Trả lời đây"));
    awaitTask(composer.send());
    EXPECT_EQ(replyCleared.count(), 1);
    EXPECT_EQ(composer.text(), QString());

    // An edit of our first message: no scroll, the edit mode ends on the echo.
    std::string ours;
    std::string reply;
    // Finds our two messages by content: the first by its converted body, the reply by the event
    // id it points to. Defaults stand in for absent keys, since the room also holds events without
    // a body or a relation, such as joins.
    for (const Json& event : serverEvents()) {
        const Json& content = event["content"];
        if (event.value("sender", "") != ownId_.toStdString())
            continue;
        if (content.value("body", "") == "x🔥y 😊")
            ours = event.value("event_id", "");
        if (content.value("m.relates_to", Json::object()).value("m.in_reply_to", Json::object()).value("event_id", "") ==
            nioEvent)
            reply = event.value("event_id", "");
    }
    ASSERT_FALSE(ours.empty());
    EXPECT_FALSE(reply.empty()) << "the reply names the peer's message";
    // Empties the reply target so that the next send is an edit and nothing else.
    composer.setReplyEventId(QString());
    composer.setEditEventId(QString::fromStdString(ours));
    QSignalSpy editCleared(&composer, &ChatComposerController::editCleared);
    // The two sends before have already scrolled, so the edit is measured against this count
    // instead of zero.
    const int scrolled = static_cast<int>(scrolls.count());
    composer.controller().setText(QStringLiteral("đã sửa :fire:"));
    awaitTask(composer.send());
    EXPECT_EQ(editCleared.count(), 1);
    EXPECT_EQ(scrolls.count(), scrolled) << "an edit does not scroll";
    bool edited = false;
    for (const Json& event : serverEvents()) {
        // An edit is an event of its own: it names the original through an m.replace relation and
        // carries the new text in m.new_content. Shortcodes are converted there too, so ":fire:"
        // must arrive as the emoji.
        const Json content = event["content"];
        const Json relation = content.value("m.relates_to", Json::object());
        if (relation.value("rel_type", "") == "m.replace" && relation.value("event_id", "") == ours)
            edited = content.value("m.new_content", Json::object()).value("body", "") == "đã sửa 🔥";
    }
    EXPECT_TRUE(edited);
}

TEST_F(ComposerDevserverTest, AFailedSendKeepsTheTextAndAQuickMessageGoesOutBesideTheComposer)
{
    ChatComposerController composer;
    // A room we are not in, so the send fails and no echo comes that could empty the composer.
    composer.setRoomId(QStringLiteral("!missing:example.org"));
    composer.controller().setText(QStringLiteral("không tới"));
    QSignalSpy typingStops(&composer, &ChatComposerController::typingStopRequested);
    awaitTask(composer.send());
    EXPECT_EQ(composer.text(), QStringLiteral("không tới"));
    EXPECT_EQ(typingStops.count(), 0) << "no echo, nothing to stop";
    EXPECT_FALSE(composer.isSending());

    composer.setRoomId(roomId_);
    // A draft that must survive, since the quick message takes its own path and does not read or
    // clear the composer.
    composer.controller().setText(QStringLiteral("nháp còn đây"));
    // The quick message is not awaited here, so its scroll request is what tells that it went out.
    // The spy must exist before the call.
    QSignalSpy sent(&composer, &ChatComposerController::scrollToBottomRequested);
    composer.sendStandaloneText(ChatComposerController::quickMessages().at(2));
    ASSERT_TRUE(sent.wait(tessaly::testing::kAwaitCeilingMs)) << "the quick message went out";
    // The peer has to see the quick message itself, not the draft that was in the composer at that
    // moment.
    EXPECT_TRUE(nio({"expect", roomId_, ChatComposerController::quickMessages().at(2), ownId_}));
    EXPECT_EQ(composer.text(), QStringLiteral("nháp còn đây"));
}

} // namespace
} // namespace tessaly::features::chat
