/*
 * Runs the session and room list services against a homeserver that each test starts for itself.
 * The session's account owns the rooms, while a second account, binh, joins and talks through a
 * bare API object, so that its events come back by sync as in real use. Tests wait until the store
 * or the list shows what was sent and only then compare the list. Two of them stop the sync first,
 * to feed in a change by hand or to rebuild the list from the store alone.
 */
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "tests/core/rooms/stored_room_fixture.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;
using Json = nlohmann::ordered_json;

// The result points into the vector passed in, so it must not outlive that vector. With a
// temporary list it can be used only within the same expression. A room that is not listed gives
// null.
const RoomInfo* findRoom(const std::vector<RoomInfo>& rooms, const std::string& roomId)
{
    const auto it = std::find_if(rooms.begin(), rooms.end(),
                                 [&](const RoomInfo& room) { return room.roomId == QString::fromStdString(roomId); });
    return it == rooms.end() ? nullptr : &*it;
}

// Tells a listed room without a preview, "(none)", from a room that is absent, "(not listed)",
// which makes a failed wait easier to read.
std::string previewOf(const std::vector<RoomInfo>& rooms, const std::string& roomId)
{
    const RoomInfo* room = findRoom(rooms, roomId);
    return room ? room->lastMessage.value_or(QStringLiteral("(none)")).toStdString() : "(not listed)";
}

// The room list of a session signed in to the devserver, with a second
// account that talks to the server directly.
class RoomListDevserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        RoomSessions::install(session());
        awaitTask(session().initialize());
        awaitTask(session().registerAccount(server_.url().toString(),
                                            QString::fromStdString(testing::uniqueLocalpart("an")),
                                            QStringLiteral("pw-room-list")));
        ASSERT_TRUE(session().isLoggedIn());
        // Drops the "@" and keeps what stands before the first colon: "@an1:hs" gives "an1". It is
        // saved here because the sign-in test needs it after logging out.
        ownLocalpart_ = session().userId()->mid(1).section(':', 0, 0);
        own_ = session().client().api();
        ownId_ = session().userId()->toStdString();

        const Json account{{"username", testing::uniqueLocalpart("binh")}, {"password", "pw-binh-list"}};
        // Registration takes two requests. The first has no auth and is answered with an auth
        // session; the second repeats the account with that session and the dummy stage, and only
        // then is there an access token.
        const auto first = awaitTask(binh_.registerAccount(account));
        Json withAuth = account;
        withAuth["auth"] = {{"type", "m.login.dummy"}, {"session", first.auth->session.value_or("")}};
        const auto registered = awaitTask(binh_.registerAccount(withAuth));
        // Must come before binh's first join or message, as those requests need the token.
        binh_.setAccessToken(registered.session->accessToken);
        binhId_ = registered.session->userId;
    }
    void TearDown() override
    {
        // The services are shared instances that live on after the test, so a login left behind
        // would carry over into the next one. If set-up stopped early, there may be no login to
        // end.
        if (session().isLoggedIn())
            awaitTask(session().logout());
    }

    static MatrixService& session() { return MatrixService::instance(); }
    static MatrixRoomService& rooms() { return MatrixRoomService::instance(session()); }

    // Returns the event ID. The counter gives each send its own transaction ID, t1, t2 and so on;
    // a repeated one would be taken by the server as a resend and create no new event.
    std::string say(platform::matrix::MatrixApi& api, const std::string& roomId, Json content,
                    const std::string& type = "m.room.message")
    {
        return awaitTask(api.sendMessageEvent(roomId, type, "t" + std::to_string(++sent_), std::move(content)));
    }
    std::string sayText(platform::matrix::MatrixApi& api, const std::string& roomId, const std::string& text)
    {
        return say(api, roomId, Json{{"msgtype", "m.text"}, {"body", text}});
    }

    // The list as the service builds it once the sync that brought the event was handled.
    std::vector<RoomInfo> listOnceSynced(const std::string& roomId, const std::string& eventId)
    {
        auto& store = session().client().database();
        // Waits for the store and not for the list, so a caller sees whether the list is already
        // current at that moment. If the wait fails, the list is still returned and the test goes
        // on.
        EXPECT_TRUE(testing::waitUntil(&session().client(), &platform::matrix::MatrixClient::synced,
                                       [&] { return store.event(roomId, eventId).has_value(); })) << "no sync brought " << eventId;
        return rooms().getRooms();
    }

    // Until the list passes the test, checked after each sync; false when the
    // ceiling passes first. Previews and peers are published by the list's own
    // flushes, which may come after the sync that brought them, so the check
    // also runs every second.
    template <class Test>
    bool eventually(Test test)
    {
        return testing::waitUntil(&session().client(), &platform::matrix::MatrixClient::synced,
                                  [&] { return test(rooms().getRooms()); }, testing::kAwaitCeiling, 1s);
    }

    // A group of ours that binh joined and talked in.
    std::string groupWithTalk(const char* name, int messages)
    {
        // The public preset lets binh join without an invitation. The messages are "tin 1" up to
        // the given number, and 0 leaves a room where nobody has talked.
        const std::string roomId = awaitTask(own_->createRoom(Json{{"name", name}, {"preset", "public_chat"}}));
        awaitTask(binh_.join(roomId));
        for (int i = 1; i <= messages; ++i)
            sayText(binh_, roomId, "tin " + std::to_string(i));
        return roomId;
    }

    // The order matters: binh's API is built from the HTTP client and the server's address, so
    // both must exist before it.
    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
    platform::http::HttpClient http_;
    platform::matrix::MatrixApi binh_{http_, server_.url()};
    std::shared_ptr<platform::matrix::MatrixApi> own_;
    QString ownLocalpart_;
    std::string ownId_;
    std::string binhId_;
    int sent_ = 0;
};

TEST_F(RoomListDevserverTest, TheSessionsRoomsAreListedWithTitlesPreviewsUnreadCountsAndPeers)
{
    const std::string group = groupWithTalk("Kế hoạch", 2);
    const std::string direct = awaitTask(
        own_->createRoom(Json{{"is_direct", true}, {"preset", "trusted_private_chat"}, {"invite", {binhId_}}}));
    const std::optional<std::string> global;
    // Records the room as a direct chat with binh in the account data, next to the is_direct flag
    // given at creation.
    awaitTask(own_->setAccountData(ownId_, "m.direct", Json{{binhId_, {direct}}}, global));
    awaitTask(binh_.join(direct));
    sayText(binh_, direct, "xin chào");

    ASSERT_TRUE(eventually([&](const std::vector<RoomInfo>& list) {
        const RoomInfo* g = findRoom(list, group);
        const RoomInfo* d = findRoom(list, direct);
        // The peer is part of the condition, because it may be published later than the preview.
        return g && d && g->lastMessage == QStringLiteral("tin 2") && d->lastMessage == QStringLiteral("xin chào") &&
               d->directPeerUserId;
    })) << "group preview \"" << previewOf(rooms().getRooms(), group) << "\", direct preview \""
        << previewOf(rooms().getRooms(), direct) << '"';
    // One list is kept so that both references below stay valid to the end of the test.
    const auto list = rooms().getRooms();
    const RoomInfo& g = *findRoom(list, group);
    const RoomInfo& d = *findRoom(list, direct);
    EXPECT_EQ(g.name, QStringLiteral("Kế hoạch"));
    // Binh's two messages count; joining the room adds nothing.
    EXPECT_EQ(g.unreadCount, 2);
    EXPECT_TRUE(g.isUnread);
    EXPECT_FALSE(g.lastMessageIsMine);
    EXPECT_TRUE(d.isDirectChat);
    EXPECT_EQ(d.directPeerUserId, QString::fromStdString(binhId_));
    EXPECT_EQ(rooms().getRooms(RoomListFilter::directMessages).size(), 1u);
    EXPECT_EQ(findRoom(rooms().getRooms(RoomListFilter::groups), direct), nullptr);

    // The message is sent while the arguments are evaluated, so the wait starts with its event ID
    // known. It raises the unread count from 2 to 3.
    const auto after = listOnceSynced(group, sayText(binh_, group, "tin mới"));
    ASSERT_TRUE(findRoom(after, group));
    EXPECT_EQ(findRoom(after, group)->lastMessage, QStringLiteral("tin mới")) << "within the sync that brought it";
    EXPECT_EQ(findRoom(after, group)->unreadCount, 3);
}

TEST_F(RoomListDevserverTest, AReactionOrAPollVoteLeavesTheRoomsLastMessage)
{
    const std::string group = groupWithTalk("Bình chọn", 1);
    ASSERT_TRUE(eventually([&](const std::vector<RoomInfo>& list) {
        const RoomInfo* g = findRoom(list, group);
        return g && g->lastMessage == QStringLiteral("tin 1");
    }));
    const QString lastEvent = findRoom(rooms().getRooms(), group)->lastEventId.value_or(QString());

    // The vote travels as an ordinary m.room.message with a readable body. Only its extra type
    // field and the text in that body tell it from a chat message.
    const std::string voted = say(binh_, group, Json{{"msgtype", "m.text"},
                                                     {"body", R"(🗳️ [POLL_VOTE]: {"type":"poll_vote","poll_id":"p1"})"},
                                                     {"type", "poll_vote"}});
    const Json reaction{{"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", voted}, {"key", "👍"}}}};
    // The reaction is sent after the vote, so once it is stored, both have been through the list.
    // Preview and last event ID must still be those from before.
    const auto after = listOnceSynced(group, say(binh_, group, reaction, "m.reaction"));
    ASSERT_TRUE(findRoom(after, group));
    EXPECT_EQ(findRoom(after, group)->lastMessage, QStringLiteral("tin 1"));
    EXPECT_EQ(findRoom(after, group)->lastEventId, lastEvent);
}

// A mute set on another device reaches this one as new m.push_rules.
TEST_F(RoomListDevserverTest, ChangedPushRulesShowTheRoomsNewNotificationLevel)
{
    const std::string group = groupWithTalk("Im lặng", 0);
    ASSERT_TRUE(eventually([&](const std::vector<RoomInfo>& list) { return findRoom(list, group) != nullptr; }));
    EXPECT_FALSE(findRoom(rooms().getRooms(), group)->isMuted);
    // Stops the running sync, so that the change below is the only one the list gets to see.
    awaitTask(session().client().abortSync());

    platform::matrix::SyncChanges sync;
    sync.nextBatch = "muted";
    const Json mute{{"rule_id", group}, {"enabled", true}, {"actions", Json::array()}};
    // The room ID serves as the ID of an override rule with no actions, which must read as a mute
    // even though it is not a room rule.
    sync.accountData.emplace_back("m.push_rules", Json{{"global", {{"override", {mute}}}}});
    // The store has to hold the new rules before the signal goes out, in the same order as a real
    // sync: stored first, then announced. The checks that follow do not wait.
    session().client().database().applySync(sync);
    Q_EMIT session().client().synced(sync);

    EXPECT_TRUE(findRoom(rooms().getRooms(), group)->isMuted);
    EXPECT_EQ(rooms().getRoomPushRuleState(QString::fromStdString(group)), RoomPushRuleState::dontNotify);
}

// After a restart the list knows no last event yet: the first list already
// previews the room from its stored events, as the list settles on it.
TEST_F(RoomListDevserverTest, ARoomWhoseLastEventIsUnknownIsPreviewedFromTheStoredEventsAtOnce)
{
    const std::string group = groupWithTalk("Sửa", 2);
    ASSERT_TRUE(eventually([&](const std::vector<RoomInfo>& list) {
        const RoomInfo* g = findRoom(list, group);
        return g && g->lastMessage == QStringLiteral("tin 2");
    }));
    // With the sync stopped and the list's memory reset, the preview can come only from events
    // that are already stored.
    awaitTask(session().client().abortSync());
    rooms().resetForNewAccount(false);

    // Set up before the list is asked for, so that an emission caused by that request is not
    // missed. Both the direct answer and the emitted list must show "tin 2".
    auto next = testing::nextValue<std::vector<RoomInfo>>(&rooms(), &MatrixRoomService::roomListChanged);
    EXPECT_EQ(previewOf(rooms().getRooms(), group), "tin 2");
    const auto list = awaitTask(std::move(next));
    ASSERT_TRUE(list);
    EXPECT_EQ(previewOf(*list, group), "tin 2");
}

TEST_F(RoomListDevserverTest, ARoomLastLeftByAMemberKeepsItsNewestMessagesPlaceAfterANewSignIn)
{
    // Made first, talked in last, then left by binh: the departure is its last event. In the
    // encrypted room the newest message is one this device holds no key for.
    const std::string clear = groupWithTalk("Công ty", 1);
    const std::string encrypted = awaitTask(own_->createRoom(
        Json{{"name", "Công ty mã hóa"},
             {"preset", "public_chat"},
             {"initial_state",
              {{{"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}}}}));
    awaitTask(binh_.join(encrypted));
    // Its three messages come after those in the first room and before the newest ones sent below,
    // so it belongs under both rooms under test.
    const std::string older = groupWithTalk("Phòng cũ", 3);
    // Filling this table sends the newest messages, one row after the other. It must therefore
    // stay below the older room and above the departures.
    const struct {
        const char* name;
        std::string roomId;
        std::string newest;
    } cases[] = {
        {"clear", clear, sayText(binh_, clear, "tin mới nhất")},
        {"encrypted", encrypted,
         say(binh_, encrypted,
             Json{{"algorithm", "m.megolm.v1.aes-sha2"}, {"ciphertext", "AwgAEnB4bmV3"}, {"sender_key", "c2VuZGVy"},
                  {"session_id", "c2Vzc2lvbg"}, {"device_id", "BINHDEVICE"}},
             "m.room.encrypted")},
    };
    for (const auto& c : cases)
        awaitTask(binh_.leave(c.roomId));
    // The new sign-in makes the list start from what the server sends, with the departure as the
    // latest event in both rooms.
    awaitTask(session().logout());
    awaitTask(session().loginWithPassword(server_.url().toString(), ownLocalpart_, QStringLiteral("pw-room-list")));
    ASSERT_TRUE(session().isLoggedIn());

    auto& store = session().client().database();
    std::vector<RoomInfo> list;
    ASSERT_TRUE(eventually([&](const std::vector<RoomInfo>& rooms) {
        // Copied out, because the list passed in is gone once the check returns. The pointers
        // taken further down lead into this copy.
        list = rooms;
        return findRoom(rooms, older) && std::all_of(std::begin(cases), std::end(cases), [&](const auto& c) {
                   // Being listed is not enough: the newest message must be stored as well, since
                   // its timestamp is the expected activity time. For the encrypted room that is
                   // the event as received, with no key needed.
                   return findRoom(rooms, c.roomId) && store.event(c.roomId, c.newest);
               });
    }));
    for (const auto& c : cases) {
        const QDateTime sentAt = QDateTime::fromMSecsSinceEpoch(store.event(c.roomId, c.newest)->originServerTs);
        const RoomInfo* listed = findRoom(list, c.roomId);
        EXPECT_NE(listed->lastEventId, QString::fromStdString(c.newest)) << c.name << ": the departure is the newest event shown";
        EXPECT_EQ(listed->lastActivityTime, sentAt) << c.name << ": its place is its newest message's, not its creation's";
        // Both pointers lead into the same vector, so subtracting its start gives positions in the
        // list, and the smaller one is nearer the top.
        EXPECT_LT(listed - list.data(), findRoom(list, older) - list.data()) << c.name << ": above the room talked in before";
    }
}

} // namespace
} // namespace tessaly::core
