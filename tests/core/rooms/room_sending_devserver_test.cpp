/*
 * Tests sending from the room service against a devserver: what the sender is told when a send
 * fails, what is kept on the device, and how often a text, reaction or file ends up on the server.
 * One plain test maps errors to messages; the others use a fixture that starts a server, registers
 * an account and opens rooms through the process-wide session. Failures are provoked by server
 * flags, refused paths, held answers or a stopped server. A test then follows the send by its
 * transaction id through the timeline and the unconfirmed sends, and compares that with what the
 * server stored.
 */
#include "core/matrix/matrix_service.h"
#include "core/media/media_upload_journal.h"
#include "core/media/media_upload_queue.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "core/rooms/sending/send_failure.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/timeline.h"
#include "tests/core/media/media_upload_queue_waits.h"
#include "tests/core/rooms/sending/send_failure_of.h"
#include "tests/core/rooms/sending/server_bodies.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/devserver_process.h"
#include "tests/platform/matrix/nio_peer_process.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using platform::matrix::Timeline;
using platform::matrix::TimelineItem;
using testing::awaitTask;
using Json = nlohmann::ordered_json;

// Says that the outcome is unknown, not that the send failed: after a time-out the server may
// still take the message. It goes with the code SEND_TIMEOUT, whereas a lost connection has its
// own text and no code.
const QString kTimeoutText =
    QStringLiteral("Chưa xác định được kết quả gửi. Tin nhắn có thể vẫn được gửi; vui lòng chờ xác nhận.");
const QString kConnectionLostText = QStringLiteral("Mất kết nối tới máy chủ. Tin nhắn chưa được gửi đi.");

// Feeds errors straight to sendFailure, with no server involved. Some rows carry misleading digits
// or words in their text, such as "error 403 413 429" under status 500, which must still give the
// general message.
TEST(SendFailureTest, TheAnswersStatusAndErrcodeDecideNeverTheDigitsOfItsText)
{
    using platform::http::HttpError;
    using platform::matrix::MatrixError;
    struct Case {
        const char* name;
        // An exception_ptr lets one table hold different error types and also null, the row where
        // nothing was thrown.
        std::exception_ptr error;
        QString message;
        std::optional<QString> code;
    };
    // Either half of the answer can decide. M_TOO_LARGE gives the size text although the status is
    // 500, and status 401 gives the expired session although the errcode is M_UNKNOWN. An error
    // with neither, like the runtime_error naming 401, falls to the general text.
    const std::vector<Case> cases = {
        {"forbidden by errcode", std::make_exception_ptr(MatrixError(MatrixError::Kind::Server, "M_FORBIDDEN", "no", 403)),
         QStringLiteral("Bạn không có quyền gửi tin nhắn trong phòng này."), std::nullopt},
        {"too fast by status", std::make_exception_ptr(MatrixError(MatrixError::Kind::Server, "", "slow down", 429)),
         QStringLiteral("Bạn đang gửi quá nhanh. Vui lòng thử lại sau giây lát."), std::nullopt},
        {"too large by errcode", std::make_exception_ptr(MatrixError(MatrixError::Kind::Server, "M_TOO_LARGE", "", 500)),
         QStringLiteral("Nội dung tin nhắn vượt quá giới hạn cho phép của máy chủ."), std::nullopt},
        {"bad token by status", std::make_exception_ptr(MatrixError(MatrixError::Kind::Server, "M_UNKNOWN", "", 401)),
         QStringLiteral("Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại."), std::nullopt},
        {"digits and words in a server's text",
         std::make_exception_ptr(
             MatrixError(MatrixError::Kind::Server, "M_UNKNOWN", "error 403 413 429: connection timeout", 500)),
         QStringLiteral("Không gửi được tin nhắn. Vui lòng thử lại."), std::nullopt},
        {"no answer", std::make_exception_ptr(HttpError(HttpError::Kind::Network, "RemoteHostClosed 403")),
         kConnectionLostText, std::nullopt},
        {"time-out", std::make_exception_ptr(HttpError(HttpError::Kind::TimedOut, "Operation canceled")), kTimeoutText,
         QStringLiteral("SEND_TIMEOUT")},
        {"some other failure", std::make_exception_ptr(std::runtime_error("socket 401 network")),
         QStringLiteral("Không gửi được tin nhắn. Vui lòng thử lại."), std::nullopt},
        {"nothing at all", nullptr, QStringLiteral("Máy chủ không phản hồi. Tin nhắn chưa được gửi đi."), std::nullopt},
    };
    for (const Case& row : cases) {
        const MessageSendException failure = sendFailure(row.error);
        EXPECT_EQ(failure.message(), row.message) << row.name;
        EXPECT_EQ(failure.code(), row.code) << row.name;
        // The cause is kept whenever there was an error, and stays null for the null row.
        EXPECT_EQ(failure.cause() == nullptr, row.error == nullptr) << row.name;
    }
}

// The room service of the process's session, signed in to a devserver that
// each test starts with the faults it needs.
class RoomSendingTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The room service belongs to the process, so an expiry of 200 ms set by one test would
        // otherwise carry over into the next one.
        rooms().setSendExpiry(30s);
        // Tests that loop over room kinds have already signed out here. For the others the logout
        // runs while the servers, which are members of the fixture, still exist.
        if (session().isLoggedIn())
            awaitTask(session().logout());
    }

    static MatrixService& session() { return MatrixService::instance(); }
    static MatrixRoomService& rooms() { return MatrixRoomService::instance(session()); }
    // Asked for at each use instead of being kept in a member, because several tests dispose the
    // client and initialize the session again.
    static platform::matrix::MatrixClient& client() { return session().client(); }
    static platform::matrix::MatrixApi& api() { return *client().api(); }

    // Each flag list shapes the server's faults for one test. The ASSERT macros return from the
    // function they stand in, so helpers using them return void, while helpers that yield a value
    // use EXPECT and leave the check to the caller.
    void start(const QStringList& flags = {})
    {
        // A second call replaces the earlier server, which is how the looping tests get a fresh
        // one in each pass.
        server_.emplace(flags);
        ASSERT_FALSE(server_->url().isEmpty()) << server_->error().toStdString();
        signIn(server_->url());
    }

    void signIn(const QUrl& url)
    {
        RoomSessions::install(session());
        awaitTask(session().initialize());
        // The localpart is made unique, so a pass or test does not run into an account registered
        // before it.
        awaitTask(session().registerAccount(url.toString(), QString::fromStdString(testing::uniqueLocalpart("sender")),
                                            QStringLiteral("pw-room-sending")));
        ASSERT_TRUE(session().isLoggedIn());
    }

    // A room of ours with its timeline open, known to the client.
    QString openRoom(const std::optional<std::string>& invitee = std::nullopt)
    {
        // Creates a clear room named "Gửi". With an invitee the body also carries an invite list
        // of one id; without one the field is left out.
        Json body = {{"name", "Gửi"}};
        if (invitee)
            body["invite"] = Json::array({*invitee});
        return openRoomWith(body);
    }

    // A room's creation body, encrypted from the start when asked.
    static Json roomBody(const char* name, bool encrypted)
    {
        // The encryption event is part of initial_state, so the room is encrypted from its
        // creation and no message can go out in the clear before it.
        Json body = {{"name", name}};
        if (encrypted)
            body["initial_state"] = Json::array({{{"type", "m.room.encryption"},
                                                  {"state_key", ""},
                                                  {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}});
        return body;
    }

    // Creates the room, then waits for a sync that makes it known to the room service before the
    // timeline is opened. It also leaves timeline_ at the new room, so a test that opens a second
    // room must call openTimeline for the first one again.
    QString openRoomWith(const Json& body)
    {
        const QString roomId = QString::fromStdString(awaitTask(api().createRoom(body)));
        EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                       [&] { return rooms().getRoomById(roomId).has_value(); }));
        openTimeline(roomId);
        return roomId;
    }

    // Opens the room's timeline and keeps it open for the test.
    void openTimeline(const QString& roomId)
    {
        // The waiting helpers all look at timeline_, thus at the room opened last. Calling this
        // again for a known room is how tests switch back to it.
        rooms().retainRoomTimeline(roomId);
        timeline_ = rooms().getOrCreateTimeline(roomId);
        EXPECT_TRUE(timeline_);
    }

    // Waits for the timeline's changes until it holds a matching item.
    const TimelineItem* awaitItem(const std::function<bool(const TimelineItem&)>& matches)
    {
        // Points at an item in the timeline's own list, so use it before the next wait or send,
        // which may change that list. Null after a wait that ran out; that is also reported as a
        // failure, and callers assert on it.
        const TimelineItem* found = nullptr;
        testing::waitUntil(timeline_, &Timeline::changed, [&] {
            const auto& items = timeline_->items();
            const auto it = std::find_if(items.begin(), items.end(), matches);
            found = it == items.end() ? nullptr : &*it;
            return found != nullptr;
        });
        if (!found)
            ADD_FAILURE() << "the timeline never showed the item";
        return found;
    }

    const TimelineItem* awaitEvent(const std::string& eventId)
    {
        return awaitItem([&](const TimelineItem& item) { return item.event.eventId == eventId; });
    }

    // The ids of the room's events with that body as the server holds them.
    static std::vector<std::string> storedIds(const QString& roomId, const std::string& body)
    {
        // Asks the server and not our timeline, so a local echo doesn't count. The number of ids
        // shows whether a message was stored zero, one or several times.
        return serverIdsWithBody(client(), roomId, body);
    }

    // The other user's full id, registered for the nio peer with nioPassword; empty on failure.
    std::string registerPeer(const QString& localpart) const
    {
        const QString userId = testing::registerPeerAccount(server_->url().toString(), localpart, nioPassword);
        EXPECT_FALSE(userId.isEmpty());
        return userId.toStdString();
    }

    // Flags of a devserver that keeps its data in dir and its port when it is started again.
    static QStringList restartableServer(const QTemporaryDir& dir)
    {
        // Listening without a port number lets the system choose a free one. The probe is closed
        // before the flags are returned so that the server can bind that port.
        QTcpServer probe;
        EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
        const QString port = QString::number(probe.serverPort());
        probe.close();
        // The port has to stay the same because the signed-in session goes on using its first
        // address. The database file lets the account and rooms outlast the server process, so dir
        // must live through the restart.
        return {QStringLiteral("--port"), port, QStringLiteral("--db"), dir.filePath("hs.db")};
    }

    // The app ends and starts again over the same data folder and credential
    // store: the client and what the room service held in memory go, the
    // saved session comes back with the records kept on the device.
    void restartApp()
    {
        // Cleared first, because the timeline belongs to the run that ends here. The test has to
        // call openTimeline before it uses any timeline helper again.
        timeline_ = nullptr;
        awaitTask(session()._disposeCurrentClient());
        awaitTask(session().initialize());
        ASSERT_TRUE(session().isLoggedIn());
        // Waits for the kept sends to be written after the new start, so a test goes on from a
        // settled state.
        awaitTask(rooms().unconfirmedSendsWritten());
    }

    // Lets the sync loop run until the condition holds.
    static bool untilSynced(const std::function<bool()>& condition)
    {
        return testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, condition);
    }

    // Matches on transaction id and status together, since an item that is still Sending has the
    // same id.
    const TimelineItem* awaitFailed(const std::string& txn)
    {
        return awaitItem([&](const TimelineItem& item) {
            return item.event.transactionId == txn && item.status == TimelineItem::Status::Failed;
        });
    }

    // Reads the item's own event, not a decrypted copy; tests use it in encrypted rooms too, where
    // the echo still shows the plain body. The first match wins, so the texts a test sends to one
    // room must differ.
    std::string echoTransactionId(const std::string& body) const
    {
        for (const TimelineItem& item : timeline_->items())
            if (item.event.content.value("body", "") == body && item.event.transactionId)
                return *item.event.transactionId;
        // Returns an empty id after recording the failure, so the later lookups by that id find
        // nothing.
        ADD_FAILURE() << "no echo of " << body;
        return {};
    }

    const QString nioPassword = QStringLiteral("nio-pw-123456");
    // Filled by start and left empty by tests that restart their server; those use devserver_ and
    // call signIn themselves.
    std::optional<testing::TestHomeserver> server_;
    // A server that a test restarts; it outlives the test's sign-out.
    std::optional<testing::DevserverProcess> devserver_;
    Timeline* timeline_ = nullptr;
    testing::SessionSandbox sandbox_;
};

std::string relatedEventId(const Json& content, const char* relation)
{
    const Json relatesTo = content.value("m.relates_to", Json::object());
    // Made a std::string so that the text is compared; two char pointers would be compared by
    // address.
    if (std::string(relation) == "m.in_reply_to")
        return relatesTo.value("m.in_reply_to", Json::object()).value("event_id", "");
    return relatesTo.value("rel_type", "") == relation ? relatesTo.value("event_id", "") : std::string();
}

TEST_F(RoomSendingTest, TextsRepliesAndReactionsCrossBetweenNioAndOurClientWithTheirRelations)
{
    start();
    const QString url = server_->url().toString();
    const QString nioUser = QString::fromStdString(testing::uniqueLocalpart("nio-peer"));
    const std::string nioUserId = registerPeer(nioUser);
    ASSERT_FALSE(nioUserId.empty());
    const QString roomId = openRoom(nioUserId);
    // The peer must have joined before it can send to the room or dump its events.
    ASSERT_TRUE(testing::nioPeerSucceeded(testing::runNioPeer({"join", url, nioUser, nioPassword, roomId})));
    // Runs the peer process once per event. Its trimmed output is the id of the event it sent,
    // which awaitEvent then looks for in our timeline.
    auto nioSends = [&](const char* type, const Json& content) {
        const testing::ProcessResult sent = testing::runNioPeer(
            {"send", url, nioUser, nioPassword, roomId, type, QString::fromStdString(content.dump())});
        EXPECT_TRUE(testing::nioPeerSucceeded(sent));
        return sent.standardOutput.trimmed().toStdString();
    };

    const std::string nioText = nioSends("m.room.message", {{"msgtype", "m.text"}, {"body", "Chào từ nio"}});
    const TimelineItem* received = awaitEvent(nioText);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->event.content.value("body", ""), "Chào từ nio");

    // Counts the calls of the echo callback; it must have run exactly once by the time the send is
    // answered.
    int echoes = 0;
    const QString ours = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Chào nio"), [&] { ++echoes; }));
    EXPECT_EQ(echoes, 1);
    const QString reply =
        awaitTask(rooms().sendReply(QStringLiteral("Trả lời nio"), QString::fromStdString(nioText), roomId));
    awaitTask(rooms().sendReaction(QString::fromStdString(nioText), QStringLiteral("👍"), roomId));

    // Answers our text by the id the server gave us, so this also checks that sendTextMessage
    // returned an id the peer can refer to.
    const Json nioReply = {{"msgtype", "m.text"},
                           {"body", "Trả lời bạn"},
                           {"m.relates_to", {{"m.in_reply_to", {{"event_id", ours.toStdString()}}}}}};
    const std::string nioReplyId = nioSends("m.room.message", nioReply);
    const Json nioReaction = {
        {"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", ours.toStdString()}, {"key", "❤️"}}}};
    const std::string nioReactionId = nioSends("m.reaction", nioReaction);
    const TimelineItem* theirReply = awaitEvent(nioReplyId);
    ASSERT_TRUE(theirReply);
    EXPECT_EQ(relatedEventId(theirReply->event.content, "m.in_reply_to"), ours.toStdString());
    const TimelineItem* theirReaction = awaitEvent(nioReactionId);
    ASSERT_TRUE(theirReaction);
    EXPECT_EQ(relatedEventId(theirReaction->event.content, "m.annotation"), ours.toStdString());

    const testing::ProcessResult dumped = testing::runNioPeer({"dump", url, nioUser, nioPassword, roomId});
    ASSERT_TRUE(testing::nioPeerSucceeded(dumped));
    const Json seen = Json::parse(dumped.standardOutput.toStdString());
    // Now the other direction: the peer's dump is searched for what we sent. Counting our text,
    // instead of just finding it, would reveal a second copy.
    int ourTexts = 0;
    std::optional<Json> ourReply;
    std::optional<Json> ourReaction;
    for (const Json& event : seen) {
        const Json content = event.value("content", Json::object());
        ourTexts += content.value("body", "") == "Chào nio";
        if (event.value("event_id", "") == reply.toStdString())
            ourReply = content;
        // The reaction is found by type and sender, because the id of our reaction was not kept
        // above.
        if (event.value("type", "") == "m.reaction" && event.value("sender", "") == *client().userId())
            ourReaction = content;
    }
    EXPECT_EQ(ourTexts, 1);
    ASSERT_TRUE(ourReply);
    EXPECT_EQ(relatedEventId(*ourReply, "m.in_reply_to"), nioText);
    // Compares just the end, since a reply's body may begin with a quote of the message it
    // answers.
    EXPECT_TRUE(QString::fromStdString(ourReply->value("body", "")).endsWith(QStringLiteral("Trả lời nio")));
    ASSERT_TRUE(ourReaction);
    EXPECT_EQ(relatedEventId(*ourReaction, "m.annotation"), nioText);
    EXPECT_EQ(ourReaction->value("m.relates_to", Json::object()).value("key", ""), "👍");
}

TEST_F(RoomSendingTest, EditsThreadRepliesAndPlainMessagesGoOutWithTheirRelationsAndContent)
{
    start();
    const QString roomId = openRoom();
    const QString root = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Gốc")));
    const QString edit = awaitTask(rooms().editMessage(roomId, root, QStringLiteral("Gốc đã sửa")));
    const QString threaded = awaitTask(rooms().sendThreadReply(roomId, root, QStringLiteral("Trong luồng")));
    // An extra field that must travel in the same content as the body; both are checked on the
    // stored event.
    const Json extra = {{"im.veska.kind", "ping"}};
    const QString plain = awaitTask(rooms().sendMessage(QStringLiteral("Nhắc"), roomId, extra));
    // Fetches the event from the server by id, so the checks see what was stored and not our local
    // rows.
    auto contentOf = [&](const QString& eventId) {
        return awaitTask(api().event(roomId.toStdString(), eventId.toStdString()))["content"];
    };

    const Json edited = contentOf(edit);
    EXPECT_EQ(relatedEventId(edited, "m.replace"), root.toStdString());
    // The new text is read from m.new_content; the outer body of an edit is a fallback for other
    // clients.
    EXPECT_EQ(edited["m.new_content"].value("body", ""), "Gốc đã sửa");
    const Json inThread = contentOf(threaded);
    EXPECT_EQ(relatedEventId(inThread, "m.thread"), root.toStdString());
    EXPECT_EQ(inThread.value("body", ""), "Trong luồng");
    const Json pinged = contentOf(plain);
    EXPECT_EQ(pinged.value("im.veska.kind", ""), "ping");
    EXPECT_EQ(pinged.value("body", ""), "Nhắc");
}

TEST_F(RoomSendingTest, InADirectChatWhosePeerLeftTextsAndRepliesAreRefusedBeforeAnythingElse)
{
    start();
    const QString peerUser = QString::fromStdString(testing::uniqueLocalpart("peer"));
    const std::string peerId = registerPeer(peerUser);
    ASSERT_FALSE(peerId.empty());
    // Marks the room as direct and invites the peer; the account data below then lists the room
    // under the peer's id, the way m.direct maps users to rooms.
    const QString roomId = openRoomWith(Json{{"is_direct", true}, {"invite", Json::array({peerId})}});
    Json direct = {{peerId, Json::array({roomId.toStdString()})}};
    awaitTask(api().setAccountData(*client().userId(), "m.direct", std::move(direct)));
    // A second API object signs in as the peer, next to our session. The HTTP client is declared
    // first so that it outlives the API that uses it.
    platform::http::HttpClient http;
    platform::matrix::MatrixApi peer(http, server_->url());
    awaitTask(peer.loginWithPassword(peerUser.toStdString(), nioPassword.toStdString()));
    // Joining before leaving makes the peer a member who left, not someone who never answered the
    // invite.
    awaitTask(peer.join(roomId.toStdString()));
    awaitTask(peer.leave(roomId.toStdString()));
    // Our client learns of the departure by sync. Sending earlier would meet a room whose peer
    // still counts as present.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return rooms().isDirectRoomPeerUnavailable(roomId); }));

    const QString inactive = QStringLiteral("Không thể gửi tin nhắn tới tài khoản không hoạt động.");
    const MessageSendException text = failureOf(rooms().sendTextMessage(roomId, QStringLiteral("Còn đó không?")));
    EXPECT_EQ(text.code(), QStringLiteral("PEER_INACTIVE"));
    EXPECT_EQ(text.message(), inactive);
    // Before the reply target is looked at.
    const MessageSendException reply =
        failureOf(rooms().sendReply(QStringLiteral("Còn đó không?"), QStringLiteral("not-a-server-id"), roomId));
    EXPECT_EQ(reply.code(), QStringLiteral("PEER_INACTIVE"));
    // Both refused messages have the same body, so one empty lookup shows that neither reached the
    // server.
    EXPECT_TRUE(storedIds(roomId, "Còn đó không?").empty());
}

TEST_F(RoomSendingTest, ASecondPressOfTheSameReactionRemovesItAlsoWhenItWentEncrypted)
{
    start();
    const Json encryption = {
        {"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
    // The order of the rows matters: a row with the timeline closed goes on in the room and with
    // the target of the open row before it. Its key differs, so reactions from that earlier row
    // don't enter its counts.
    struct Case {
        const char* name;
        bool encrypted;
        bool timelineOpen;
        QString key;
    };
    const std::vector<Case> cases = {
        {"clear, timeline open", false, true, QStringLiteral("👍")},
        {"clear, timeline closed", false, false, QStringLiteral("🎉")},
        {"encrypted, timeline open", true, true, QStringLiteral("👍")},
        {"encrypted, timeline closed", true, false, QStringLiteral("🎉")},
    };
    QString roomId;
    QString target;
    for (const Case& row : cases) {
        if (row.timelineOpen) {
            Json body = {{"name", "Thả"}};
            if (row.encrypted)
                body["initial_state"] = Json::array({encryption});
            roomId = openRoomWith(body);
            target = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Thả tim đi")));
        } else {
            // Without the timeline, the second press can't find the first reaction among the items
            // shown and must still remove it.
            rooms().disposeTimeline(roomId);
        }
        // Our reactions of that key as the server holds them, by the type they went out as.
        const auto ours = [&](const char* type) {
            // The relation and its key stay outside the ciphertext, so the server can list
            // encrypted reactions by target, and the key can be compared here without decrypting.
            const Json page =
                awaitTask(api().relations(roomId.toStdString(), target.toStdString(), "m.annotation", type));
            int count = 0;
            for (const Json& event : page["chunk"])
                count += event.value("sender", "") == *client().userId()
                         && event["content"]["m.relates_to"].value("key", "") == row.key.toStdString();
            return count;
        };
        // The other type is checked as well, so a reaction sent in the clear to an encrypted room
        // would be noticed.
        const char* sentAs = row.encrypted ? "m.room.encrypted" : "m.reaction";
        const char* neverAs = row.encrypted ? "m.reaction" : "m.room.encrypted";
        // The second press comes before any sync could show the first.
        awaitTask(rooms().sendReaction(target, row.key, roomId));
        EXPECT_EQ(ours(sentAs), 1) << row.name;
        EXPECT_EQ(ours(neverAs), 0) << row.name;
        awaitTask(rooms().sendReaction(target, row.key, roomId));
        EXPECT_EQ(ours(sentAs), 0) << row.name;
        EXPECT_EQ(ours(neverAs), 0) << row.name;
    }
}

TEST_F(RoomSendingTest, ASendWhoseConnectionDropsAfterTheServerTookItIsStoredOnce)
{
    // The flag makes the connection drop after the server has taken the send, so our side can't
    // tell at first whether it arrived.
    start({QStringLiteral("--send-drop-connection")});
    const QString roomId = openRoom();
    const std::string body = "Một lần thôi";
    QString eventId;
    // Two outcomes are fine. If the HTTP layer repeats the request, the call simply returns the
    // id; if not, the failure is checked and the message's own retry is used. Both must end with
    // one stored event.
    try {
        // The HTTP layer may repeat the request on its own, under the same transaction id.
        eventId = awaitTask(rooms().sendTextMessage(roomId, QString::fromStdString(body)));
    } catch (const MessageSendException& failure) {
        EXPECT_EQ(failure.message(), kConnectionLostText);
        EXPECT_EQ(failure.code(), std::nullopt);
        EXPECT_EQ(storedIds(roomId, body).size(), 1u) << "the server took it before the connection went";
        const auto retry = rooms().messageRetry(roomId, QString::fromStdString(echoTransactionId(body)));
        ASSERT_TRUE(retry);
        eventId = awaitTask(retry());
    }
    // The returned id must equal the single stored one: the repeat under the same transaction id
    // is answered with the first event instead of making another.
    EXPECT_EQ(storedIds(roomId, body), std::vector{eventId.toStdString()});
}

TEST_F(RoomSendingTest, NoAnswerWithinTheExpiryLeavesTheResultUnknownAndTheRoomBusyUntilTheAnswer)
{
    // The server answers a send after 1500 ms. With the expiry of 200 ms set below, the wait ends
    // well before the answer and the answer still comes during the test.
    start({QStringLiteral("--send-delay-ms"), QStringLiteral("1500")});
    const QString roomId = openRoom();
    const QString otherRoomId = openRoom();
    // Opening the second room moved timeline_ there; the late answer further down is awaited in
    // the first room.
    openTimeline(roomId);
    // Shortened after the rooms are open, right before the sends that should expire.
    rooms().setSendExpiry(200ms);

    const MessageSendException expired = failureOf(rooms().sendTextMessage(roomId, QStringLiteral("Chậm")));
    EXPECT_EQ(expired.message(), kTimeoutText);
    EXPECT_EQ(expired.code(), QStringLiteral("SEND_TIMEOUT"));
    // The first send has expired for its caller but is still open on the way to the server, so a
    // second one in that room is refused at once and is not queued.
    const MessageSendException pending = failureOf(rooms().sendTextMessage(roomId, QStringLiteral("Chen ngang")));
    EXPECT_EQ(pending.code(), QStringLiteral("SEND_PENDING"));
    EXPECT_EQ(pending.message(), QStringLiteral("Tin nhắn trước vẫn đang được xử lý. Vui lòng chờ xác nhận."));
    // Another room is not held up; it expires on its own.
    EXPECT_EQ(failureOf(rooms().sendTextMessage(otherRoomId, QStringLiteral("Phòng khác"))).code(),
              QStringLiteral("SEND_TIMEOUT"));

    // The late answer lands in the timeline and frees the room.
    ASSERT_TRUE(awaitItem([](const TimelineItem& item) {
        return item.event.content.value("body", "") == "Chậm" && item.status != TimelineItem::Status::Sending;
    }));
    // Back to 30 s, since the server still takes 1500 ms per send and the next text would expire
    // again. The text getting an id, which begins with "$", shows that the room is free.
    rooms().setSendExpiry(30s);
    EXPECT_TRUE(awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Tiếp"))).startsWith(QLatin1Char('$')));
    // The text refused with SEND_PENDING must not have been sent later on.
    EXPECT_TRUE(storedIds(roomId, "Chen ngang").empty());
}

TEST_F(RoomSendingTest, AnAccountResetAnswersTheSendInFlightAsUnknownAndFreesItsRoom)
{
    start({QStringLiteral("--send-delay-ms"), QStringLiteral("1000")});
    const QString roomId = openRoom();
    int echoes = 0;
    // The task is kept without being awaited, so that the reset comes while the send is under way;
    // the delay of 1000 ms keeps its answer out.
    auto sending = rooms().sendTextMessage(roomId, QStringLiteral("Trước khi đổi"), [&] { ++echoes; });
    rooms().resetForNewAccount();
    // The caller still gets an answer, and it is the one for an unknown outcome, because the
    // server may have the text already.
    const MessageSendException abandoned = failureOf(std::move(sending));
    EXPECT_EQ(abandoned.code(), QStringLiteral("SEND_TIMEOUT"));
    EXPECT_EQ(echoes, 0) << "the echo had not shown before the reset";

    // The timeline is fetched anew after the reset; the echo and its transaction id are then read
    // from it.
    openTimeline(roomId);
    // The account is the same: its cut-off send goes again by itself, once, and then the room is free.
    const QString txn = QString::fromStdString(echoTransactionId("Trước khi đổi"));
    // A send leaves the unconfirmed list once it is settled, so a null result here means that the
    // repeat went through.
    ASSERT_TRUE(untilSynced([&] { return !rooms().unconfirmedSend(txn); }));
    EXPECT_EQ(storedIds(roomId, "Trước khi đổi").size(), 1u);
    EXPECT_TRUE(awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Sau khi đổi"))).startsWith(QLatin1Char('$')));
}

TEST_F(RoomSendingTest, AReplyNeedsATargetTheServerConfirmed)
{
    start();
    const QString roomId = openRoom();
    struct Case {
        QString target;
        QString message;
    };
    // The first target lacks the "$" of a server id and is refused as not confirmed. The second
    // looks like a server id but names no event, so it gets the other text. Both share the code
    // INVALID_REPLY.
    const std::vector<Case> cases = {
        {QStringLiteral("m1700000000000.0"), QStringLiteral("Trích dẫn chưa được máy chủ xác nhận; nội dung được giữ.")},
        {QStringLiteral("$khong-co-tin-nay"), QStringLiteral("Không thể trích dẫn tin nhắn này; nội dung được giữ.")},
    };
    for (const Case& row : cases) {
        const MessageSendException refused =
            failureOf(rooms().sendReply(QStringLiteral("Trả lời"), row.target, roomId));
        EXPECT_EQ(refused.code(), QStringLiteral("INVALID_REPLY")) << row.target.toStdString();
        EXPECT_EQ(refused.message(), row.message) << row.target.toStdString();
    }
    // The refusal comes before sending, so no reply may be stored for either row.
    EXPECT_TRUE(storedIds(roomId, "Trả lời").empty());
}

TEST_F(RoomSendingTest, ASendCutOffByARestartOfTheServerEndsFailedAndItsRetryIsSent)
{
    QTemporaryDir dir;
    const QStringList persistent = restartableServer(dir);
    // A delay of 60000 ms makes sure the send is still without an answer when the server is
    // stopped.
    devserver_.emplace(persistent + QStringList{"--send-delay-ms", "60000"});
    auto& devserver = devserver_;
    ASSERT_FALSE(devserver->url().isEmpty()) << devserver->error().toStdString();
    signIn(devserver->url());
    const QString roomId = openRoom();

    auto sending = rooms().sendTextMessage(roomId, QStringLiteral("Qua khởi động lại"));
    // The server goes while the send waits for its answer.
    devserver.reset();
    // The lost connection ends the waiting send at once with its own text, long before the delay
    // would have passed.
    const MessageSendException failure = failureOf(std::move(sending));
    EXPECT_EQ(failure.message(), kConnectionLostText);
    const std::string txn = echoTransactionId("Qua khởi động lại");
    ASSERT_TRUE(awaitItem([&](const TimelineItem& item) {
        return item.event.transactionId == txn && item.status == TimelineItem::Status::Failed;
    })) << "the failed echo stays for its retry";

    // Same port and database, but without the delay, so the session's address still works and the
    // retry gets a prompt answer.
    devserver.emplace(persistent);
    ASSERT_FALSE(devserver->url().isEmpty()) << devserver->error().toStdString();
    const auto retry = rooms().messageRetry(roomId, QString::fromStdString(txn));
    ASSERT_TRUE(retry);
    const QString eventId = awaitTask(retry());
    // One stored event, with the id that the retry returned: the cut-off attempt left no copy of
    // its own.
    EXPECT_EQ(storedIds(roomId, "Qua khởi động lại"), std::vector{eventId.toStdString()});
}

TEST_F(RoomSendingTest, AFailedSendComesBackAfterARestartWithItsRetryAndGoesOnceTheServerTakesItAgain)
{
    start();
    const QString roomId = openRoom();
    const std::string body = "Còn chờ gửi";
    // Refuses texts with M_UNKNOWN and status 400, a failure that is not taken as final: the
    // record below has lasting set to false, so it may go again by itself.
    testing::refuseDevserverRequests(server_->url(), "/send/m.room.message/", {{"errcode", "M_UNKNOWN"}, {"status", 400}});
    failureOf(rooms().sendTextMessage(roomId, QString::fromStdString(body)));
    const std::string txn = echoTransactionId(body);
    ASSERT_TRUE(awaitFailed(txn));
    // The record must be written before the restart below, since what was held in memory is
    // dropped there.
    awaitTask(rooms().unconfirmedSendsWritten());
    const UnconfirmedSend* kept = rooms().unconfirmedSend(QString::fromStdString(txn));
    ASSERT_TRUE(kept) << "the failed send is kept on the device";
    EXPECT_EQ(kept->content.value("body", ""), body);
    EXPECT_FALSE(kept->lasting);

    restartApp();
    openTimeline(roomId);
    // Shown as a failed message of ours whose id, its transaction id, finds its retry.
    const auto shownFailed = [&] {
        // Decides on the first row with this body. The row has to be ours, failed, carry the
        // reason in words and offer a retry under the transaction id, as there is no server id
        // yet.
        for (const TimelineMessage& message : rooms().getCachedMessages(roomId))
            if (message.body == QString::fromStdString(body))
                return message.isMe && message.status == MessageStatus::error
                    && message.eventId == QString::fromStdString(txn) && rooms().messageRetry(roomId, message.eventId)
                    && message.sendFailure == QStringLiteral("Không gửi được tin nhắn. Vui lòng thử lại.");
        return false;
    };
    ASSERT_TRUE(testing::waitUntil(timeline_, &Timeline::changed, shownFailed, testing::kAwaitCeiling, 100ms));
    // The server still refuses, so the row above can come from nothing but the record kept on the
    // device.
    EXPECT_TRUE(storedIds(roomId, body).empty());

    // The server takes sends again: the kept one goes by itself, once, under its first transaction id.
    testing::clearDevserverRefusals(server_->url());
    ASSERT_TRUE(untilSynced([&] { return !rooms().unconfirmedSend(QString::fromStdString(txn)); }));
    EXPECT_EQ(storedIds(roomId, body).size(), 1u);
    // Same transaction id, but neither Failed nor Sending: the failed row itself turned into the
    // sent message.
    ASSERT_TRUE(awaitItem([&](const TimelineItem& item) {
        return item.event.transactionId == txn && item.status != TimelineItem::Status::Failed
            && item.status != TimelineItem::Status::Sending;
    }));
}

TEST_F(RoomSendingTest, ASendCutOffByARestartOfTheAppGoesOnceWhenItStartsAgainInAClearAndAnEncryptedRoom)
{
    const Json encryption = {
        {"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
    // Each pass starts its own server and account and signs out at the end, so the clear run
    // leaves nothing for the encrypted one.
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted room" : "clear room");
        // The server takes the first send at once and holds its answer.
        start({QStringLiteral("--hold-path"), QStringLiteral("/send/m.room."), QStringLiteral("--hold-first"),
               QStringLiteral("1")});
        Json body = {{"name", "Khởi động lại"}};
        if (encrypted)
            body["initial_state"] = Json::array({encryption});
        const QString roomId = openRoomWith(body);
        // No sync tells the app that the server has the text.
        awaitTask(client().abortSync());
        const std::string text = "Giữa lúc khởi động lại";
        // Not awaited, as its answer is held back; it is collected near the end of the pass.
        auto sending = rooms().sendTextMessage(roomId, QString::fromStdString(text));
        // One held answer means that the server has taken the text while our side doesn't know it,
        // which is the state the restart should hit.
        ASSERT_EQ(testing::awaitHeldAnswers(server_->url()), 1);
        const std::string txn = echoTransactionId(text);
        // The record has to be on the device before the client is disposed, otherwise nothing
        // could bring the send back.
        awaitTask(rooms().unconfirmedSendsWritten());
        ASSERT_TRUE(rooms().unconfirmedSend(QString::fromStdString(txn)));

        // The app ends before it hears the answer, and starts again.
        timeline_ = nullptr;
        awaitTask(session()._disposeCurrentClient());
        awaitTask(session().initialize());
        ASSERT_TRUE(session().isLoggedIn());
        openTimeline(roomId);
        // The item is looked up by the old transaction id. Sent and Synced both count, because a
        // sync may overtake the state Sent. The record must be gone too.
        ASSERT_TRUE(testing::waitUntil(timeline_, &Timeline::changed, [&] {
            const TimelineItem* item = timeline_->itemOf(txn);
            return item && (item->status == TimelineItem::Status::Sent || item->status == TimelineItem::Status::Synced)
                && !rooms().unconfirmedSend(QString::fromStdString(txn));
        })) << "the kept send went again under its transaction id and the server answered";
        // The server saw the text twice, once in each run, under one transaction id, and stored it
        // once.
        EXPECT_EQ(storedIds(roomId, text).size(), 1u);
        // The first run's answer comes too late for anyone.
        testing::releaseHeldAnswers(server_->url());
        // The task of the first run is awaited before signing out so that it doesn't stay open.
        // Whether it returns an id or throws a send failure makes no difference here.
        try {
            awaitTask(std::move(sending));
        } catch (const MessageSendException&) {
        }
        awaitTask(session().logout());
    }
}

TEST_F(RoomSendingTest, ALastingRefusalStaysFailedWithItsReasonUntilTheUserRetriesOrDeletesIt)
{
    start();
    const QString roomId = openRoom();
    const QString busyRoomId = openRoom();
    // Back to the first room, since opening busyRoomId moved timeline_.
    openTimeline(roomId);
    const std::string retried = "Gửi lại khi được phép";
    const std::string deleted = "Bỏ tin này";
    // The request path holds the room id percent-encoded: "!abc:host" becomes "%21abc%3Ahost".
    // With the id in the pattern, the other room can still send.
    testing::refuseDevserverRequests(server_->url(), QUrl::toPercentEncoding(roomId).toStdString() + "/send/",
                                     {{"errcode", "M_FORBIDDEN"}, {"status", 403}});
    std::vector<std::string> txns;
    for (const std::string& body : {retried, deleted}) {
        // The second text is sent after the first one failed. It gets the same refusal and not
        // SEND_PENDING, so a failed message does not block its room.
        const MessageSendException refused = failureOf(rooms().sendTextMessage(roomId, QString::fromStdString(body)));
        EXPECT_EQ(refused.message(), QStringLiteral("Bạn không có quyền gửi tin nhắn trong phòng này."));
        txns.push_back(echoTransactionId(body));
        ASSERT_TRUE(awaitFailed(txns.back()));
    }
    // Lifted before the checks that nothing is sent again, so that the texts stay away by our own
    // choice and not because the server still refuses.
    testing::clearDevserverRefusals(server_->url());
    // The message shows why, in the user's words.
    ASSERT_TRUE(testing::waitUntil(timeline_, &Timeline::changed, [&] {
        for (const TimelineMessage& message : rooms().getCachedMessages(roomId))
            if (message.body == QString::fromStdString(deleted))
                return message.sendFailure == QStringLiteral("Bạn không có quyền gửi tin nhắn trong phòng này.");
        return false;
    }, testing::kAwaitCeiling, 100ms));
    // Both records are marked as lasting, which keeps them from being repeated at a sync, and hold
    // the reason shown to the user.
    for (const std::string& txn : txns) {
        const UnconfirmedSend* kept = rooms().unconfirmedSend(QString::fromStdString(txn));
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->lasting);
        EXPECT_EQ(kept->reason, QStringLiteral("Bạn không có quyền gửi tin nhắn trong phòng này."));
    }
    // Syncs come and go; a refusal for good is not sent again by itself.
    const QString later = awaitTask(rooms().sendTextMessage(busyRoomId, QStringLiteral("Phòng khác vẫn gửi")));
    ASSERT_TRUE(untilSynced([&] { return !storedIds(busyRoomId, "Phòng khác vẫn gửi").empty(); }));
    ASSERT_TRUE(untilSynced([&] { return !rooms().unconfirmedSend(later); }));
    EXPECT_TRUE(storedIds(roomId, retried).empty());

    // The message's delete, as its menu asks for it, drops it from the device.
    EXPECT_TRUE(awaitTask(rooms().deleteMessage(QString::fromStdString(txns[1]), roomId)));
    EXPECT_EQ(timeline_->itemOf(txns[1]), nullptr);
    EXPECT_EQ(rooms().unconfirmedSend(QString::fromStdString(txns[1])), nullptr);
    // The user's retry still works on a lasting refusal. It sends the first text and clears its
    // record, while the deleted one stays away.
    const auto retry = rooms().messageRetry(roomId, QString::fromStdString(txns[0]));
    ASSERT_TRUE(retry);
    const QString retriedId = awaitTask(retry());
    EXPECT_EQ(storedIds(roomId, retried), std::vector{retriedId.toStdString()});
    EXPECT_EQ(rooms().unconfirmedSend(QString::fromStdString(txns[0])), nullptr);
    EXPECT_TRUE(storedIds(roomId, deleted).empty());
}

TEST_F(RoomSendingTest, AReactionTheServerDidNotTakeIsKeptAndGoesOnceAfterARestartInAClearAndAnEncryptedRoom)
{
    const Json encryption = {
        {"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted room" : "clear room");
        start();
        Json body = {{"name", "Cảm xúc"}};
        if (encrypted)
            body["initial_state"] = Json::array({encryption});
        const QString roomId = openRoomWith(body);
        const QString target = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Thả cảm xúc vào đây")));
        // In an encrypted room the reaction travels as m.room.encrypted, so both the refused path
        // and the later lookup on the server depend on this type.
        const std::string sentType = encrypted ? "m.room.encrypted" : "m.reaction";
        // Set after the target text was sent, because in the encrypted room that text uses the
        // same type and would be refused as well.
        testing::refuseDevserverRequests(server_->url(), "/send/" + sentType + "/",
                                         {{"errcode", "M_UNKNOWN"}, {"status", 400}});
        EXPECT_ANY_THROW(awaitTask(rooms().addReaction(target, QStringLiteral("👍"), roomId)));
        awaitTask(rooms().unconfirmedSendsWritten());
        ASSERT_EQ(rooms().unconfirmedSends().size(), 1);
        // A copy, not a pointer, because the transaction id is needed after restartApp has dropped
        // the list in memory.
        const UnconfirmedSend kept = rooms().unconfirmedSends().front();
        // The record keeps the plain type and content in both rooms, although the request in the
        // encrypted room had another type.
        EXPECT_EQ(kept.type, "m.reaction");
        EXPECT_EQ(kept.content["m.relates_to"].value("key", ""), "👍");
        EXPECT_FALSE(kept.lasting);

        // The app starts again while the server still refuses, then the server takes it.
        restartApp();
        testing::clearDevserverRefusals(server_->url());
        ASSERT_TRUE(untilSynced([&] { return !rooms().unconfirmedSend(kept.transactionId); }));
        const Json page = awaitTask(api().relations(roomId.toStdString(), target.toStdString(), "m.annotation", sentType));
        // Counts the reactions on the target by the type they were sent as; a second one would
        // mean that the resend was repeated.
        ASSERT_EQ(page["chunk"].size(), 1u) << "the kept reaction went once";
        // Nothing is left to go: later syncs send no second one.
        const QString later = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Sau cảm xúc")));
        ASSERT_TRUE(untilSynced([&] { return !rooms().unconfirmedSend(later); }));
        EXPECT_EQ(awaitTask(api().relations(roomId.toStdString(), target.toStdString(), "m.annotation", sentType))["chunk"].size(), 1u);
        EXPECT_TRUE(rooms().unconfirmedSends().isEmpty());
        awaitTask(session().logout());
    }
}

TEST_F(RoomSendingTest, TextsSentDuringAServerOutageGoOnceEachInTheirOrderWhenItIsBackInAClearAndAnEncryptedRoom)
{
    const Json encryption = {
        {"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted room" : "clear room");
        QTemporaryDir dir;
        const QStringList persistent = restartableServer(dir);
        // Started without fault flags: the outage is made by stopping the process, and the same
        // port and database bring the rooms back.
        devserver_.emplace(persistent);
        ASSERT_FALSE(devserver_->url().isEmpty()) << devserver_->error().toStdString();
        signIn(devserver_->url());
        Json body = {{"name", "Mất mạng"}};
        if (encrypted)
            body["initial_state"] = Json::array({encryption});
        const QString roomId = openRoomWith(body);

        devserver_.reset();
        // The number at the end makes the order visible in the comparison below.
        const std::vector<std::string> bodies = {"Trong lúc mất mạng 1", "Trong lúc mất mạng 2"};
        QStringList txns;
        for (const std::string& text : bodies) {
            failureOf(rooms().sendTextMessage(roomId, QString::fromStdString(text)));
            txns << QString::fromStdString(echoTransactionId(text));
            // The first text must have failed before the second is sent, so both are kept, in the
            // order the user wrote them.
            ASSERT_TRUE(awaitFailed(txns.back().toStdString()));
        }

        devserver_.emplace(persistent);
        ASSERT_FALSE(devserver_->url().isEmpty()) << devserver_->error().toStdString();
        // Nobody presses retry here. The syncs of the returned server set off the resends, and the
        // wait ends when neither transaction id has a record left.
        ASSERT_TRUE(untilSynced([&] {
            return std::none_of(txns.begin(), txns.end(),
                                [](const QString& txn) { return rooms().unconfirmedSend(txn); });
        })) << "both went once the server was back";
        std::vector<std::string> sent;
        // Walks through the room as the server holds it and keeps the texts of this test.
        // Comparing whole lists checks order and number together, since a doubled text would make
        // the list longer.
        for (const auto& [id, text] : serverBodies(client(), roomId))
            if (text.starts_with("Trong lúc mất mạng"))
                sent.push_back(text);
        EXPECT_EQ(sent, bodies);
        awaitTask(session().logout());
    }
}

TEST_F(RoomSendingTest, AKeptSendThatKeepsFailingWaitsLongerEachTimeButTheUsersRetryGoesAtOnceInAClearAndAnEncryptedRoom)
{
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted room" : "clear room");
        start();
        const QString roomId = openRoomWith(roomBody("Chờ gửi lại", encrypted));
        const QString otherRoomId = openRoom();
        // Opening the other room moved timeline_, and echoTransactionId below reads the first one.
        openTimeline(roomId);
        const std::string text = "Máy chủ đang lỗi";
        // The server fails every send of the room, for a reason a repeat may mend.
        testing::refuseDevserverRequests(server_->url(), QUrl::toPercentEncoding(roomId).toStdString() + "/send/",
                                         {{"errcode", "M_UNKNOWN"}, {"status", 500}});
        // Started before the first send, so that the elapsed time covers the waits counted from it
        // below.
        QElapsedTimer clock;
        clock.start();
        failureOf(rooms().sendTextMessage(roomId, QString::fromStdString(text)));
        const QString txn = QString::fromStdString(echoTransactionId(text));
        ASSERT_TRUE(rooms().unconfirmedSend(txn));
        ASSERT_FALSE(rooms().unconfirmedSend(txn)->lasting);

        // Syncs come one after another while the other room talks.
        int syncs = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&client(), &platform::matrix::MatrixClient::synced, [&syncs] { ++syncs; });
        // Eight texts in the other room, each followed by at least one new sync, give the kept
        // send many chances to go too early.
        for (int i = 0; i < 8; ++i) {
            // Noted before the send, so a sync that arrives while the text is being answered
            // counts as well.
            const int before = syncs;
            awaitTask(rooms().sendTextMessage(otherRoomId, QStringLiteral("Phòng kia %1").arg(i)));
            ASSERT_TRUE(untilSynced([&] { return syncs > before; }));
        }
        // The slot refers to the local counter, so the connection has to end before this pass
        // does.
        QObject::disconnect(counting);
        // The waits after each failed resend are 2 s, 4 s, 8 s...: what fits into the time that passed.
        const qint64 elapsedMs = clock.elapsed();
        long long possible = 2; // the user's own send and the first resend, which waits for nothing
        // Adds up the waits: 2000, then 2 * 2000 + 2000 = 6000, then 14000 ms. After 7000 ms two
        // of these have passed, so possible grows from 2 to 4.
        for (qint64 waited = 2000; waited <= elapsedMs; waited = 2 * waited + 2000)
            ++possible;
        const long long attempts = testing::devserverRefusedCount(server_->url());
        // At least the user's own send must have been refused; with none, the upper bound would
        // prove nothing.
        EXPECT_GE(attempts, 1);
        EXPECT_LE(attempts, possible) << "sent again at every sync: " << attempts << " in " << elapsedMs << " ms";
        EXPECT_TRUE(rooms().unconfirmedSend(txn)) << "still kept";

        // The user's retry does not wait: the server takes it at once, and it goes once.
        testing::clearDevserverRefusals(server_->url());
        // Empty while a resend is already on its way, so both branches are valid and both must end
        // with one stored event.
        const auto retry = rooms().messageRetry(roomId, txn);
        if (retry) {
            const QString eventId = awaitTask(retry());
            EXPECT_EQ(storedIds(roomId, text), std::vector{eventId.toStdString()});
        } else {
            // A resend of its own was on its way at that moment; it goes once as well.
            ASSERT_TRUE(untilSynced([&] { return !rooms().unconfirmedSend(txn); }));
            EXPECT_EQ(storedIds(roomId, text).size(), 1u);
        }
        EXPECT_FALSE(rooms().unconfirmedSend(txn));
        awaitTask(session().logout());
    }
}

TEST_F(RoomSendingTest, TextsAndMediaOfARoomGoInTheOrderTheyWereSentWhenTheyGoAgainInAClearAndAnEncryptedRoom)
{
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted room" : "clear room");
        // The server holds the answer to the first upload.
        start({QStringLiteral("--hold-path"), QStringLiteral("/_matrix/media/v3/upload"),
               QStringLiteral("--hold-first"), QStringLiteral("1")});
        const QString roomId = openRoomWith(roomBody("Thứ tự", encrypted));
        const QString otherRoomId = openRoom();
        openTimeline(roomId);
        // Matches sends to this room and not the media upload path, so a refusal stops texts here
        // while files can still be uploaded.
        const std::string sendsOfRoom = QUrl::toPercentEncoding(roomId).toStdString() + "/send/";
        MediaUploadQueue* queue = rooms().mediaUploadQueue();
        ASSERT_TRUE(queue);
        // Puts a small text file into the room's upload queue. The id is appended to the bytes, so
        // the two files differ in content, and the size is taken from those same bytes.
        const auto enqueue = [&](const QString& id, const char* fileName) {
            const QByteArray bytes = QByteArray(2048, 'x') + id.toUtf8();
            const MediaUploadJob job = MediaUploadJob::queued({.id = id,
                                                               .roomId = roomId,
                                                               .kind = MediaUploadKind::file,
                                                               .fileName = QString::fromUtf8(fileName),
                                                               .mimeType = QStringLiteral("text/plain"),
                                                               .sizeBytes = bytes.size(),
                                                               .createdAt = QDateTime::currentDateTimeUtc()});
            // Without a credential store the journal keeps the job in memory only; it goes all the same.
            const MediaUploadJournalRejection outcome = awaitTask(queue->enqueue(job, bytes));
            EXPECT_TRUE(outcome == MediaUploadJournalRejection::none
                        || outcome == MediaUploadJournalRejection::unavailable);
        };
        // Waits for the queue to report the job as sent, which is later than the end of its
        // upload.
        const auto sent = [&](const QString& id) {
            return awaitTask(testing::queueReaches(queue, testing::jobInStage(id, MediaUploadStage::sent)));
        };
        // Lets a sync of the other room come through.
        const auto syncOnce = [&](const QString& said) {
            int syncs = 0;
            const QMetaObject::Connection counting =
                QObject::connect(&client(), &platform::matrix::MatrixClient::synced, [&syncs] { ++syncs; });
            awaitTask(rooms().sendTextMessage(otherRoomId, said));
            EXPECT_TRUE(untilSynced([&] { return syncs > 0; }));
            QObject::disconnect(counting);
        };

        // A file on its way, then a text the server fails: the text goes again only after the file.
        enqueue(QStringLiteral("first-file"), "tệp trước.txt");
        // The file must really be under way before the text is sent, or the order being tested
        // would not be fixed.
        ASSERT_EQ(testing::awaitHeldAnswers(server_->url()), 1);
        testing::refuseDevserverRequests(server_->url(), sendsOfRoom, {{"errcode", "M_UNKNOWN"}, {"status", 500}});
        failureOf(rooms().sendTextMessage(roomId, QStringLiteral("Chữ sau tệp")));
        const QString afterFile = QString::fromStdString(echoTransactionId("Chữ sau tệp"));
        // The server would take the text from here on. If it is still missing after the next sync,
        // it is being held back for the file.
        testing::clearDevserverRefusals(server_->url());
        syncOnce(QStringLiteral("Đồng bộ 1"));
        EXPECT_TRUE(storedIds(roomId, "Chữ sau tệp").empty()) << "the text went before the file sent before it";
        // Lets the upload finish. The file goes first, then the text follows by itself and its
        // record disappears.
        testing::releaseHeldAnswers(server_->url());
        ASSERT_TRUE(sent(QStringLiteral("first-file")));
        ASSERT_TRUE(untilSynced([&] { return !rooms().unconfirmedSend(afterFile); }));

        // A text the server fails, then a file: the file waits for the text's retry.
        testing::refuseDevserverRequests(server_->url(), sendsOfRoom, {{"errcode", "M_UNKNOWN"}, {"status", 500}});
        failureOf(rooms().sendTextMessage(roomId, QStringLiteral("Chữ trước tệp")));
        const std::string beforeFile = echoTransactionId("Chữ trước tệp");
        // The failure has to be settled before the second file is queued, so that the file meets a
        // text that waits for its retry.
        ASSERT_TRUE(awaitFailed(beforeFile));
        enqueue(QStringLiteral("second-file"), "tệp sau.txt");
        syncOnce(QStringLiteral("Đồng bộ 2"));
        // The job must still be queued after a sync has passed, because the text before it has not
        // gone yet.
        const std::optional<MediaUploadJob> waiting = testing::jobIn(queue->snapshot(), QStringLiteral("second-file"));
        ASSERT_TRUE(waiting);
        EXPECT_EQ(waiting->stage(), MediaUploadStage::queued) << "the file went before the text sent before it";
        testing::clearDevserverRefusals(server_->url());
        // The retry is missing when a resend of its own has already begun; the record disappearing
        // then shows that the text went.
        if (const auto retry = rooms().messageRetry(roomId, QString::fromStdString(beforeFile)))
            awaitTask(retry());
        else // a resend of its own was on its way
            ASSERT_TRUE(untilSynced([&] { return !rooms().unconfirmedSend(QString::fromStdString(beforeFile)); }));
        ASSERT_TRUE(sent(QStringLiteral("second-file")));

        std::vector<std::string> order;
        for (const auto& [id, text] : serverBodies(client(), roomId))
            if (text.starts_with("Chữ") || text.starts_with("tệp"))
                order.push_back(text);
        // The bodies of the files are their names, so one list covers texts and media. The
        // prefixes pick out the four messages of this test, and the list shows them in the order
        // the user sent them, each one once.
        EXPECT_EQ(order, (std::vector<std::string>{"tệp trước.txt", "Chữ sau tệp", "Chữ trước tệp", "tệp sau.txt"}));
        awaitTask(session().logout());
    }
}

} // namespace
} // namespace tessaly::core
