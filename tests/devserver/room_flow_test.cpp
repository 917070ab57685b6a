/*
 * Follows rooms through sending, syncing, paging in history, joining, inviting and kicking, as
 * clients see them over HTTP. Each test registers its own users and creates its own rooms. Values
 * from one answer drive the next request: event ids identify messages, and next_batch, prev_batch
 * and end mark positions from which to go on. joinedRoom() picks a single room out of a sync
 * answer for the timeline and summary checks.
 */
#include "tests/devserver/devserver_fixture.h"
#include "tests/support/next_signal.h"

namespace tessaly::devserver::testing {
namespace {

using RoomFlowTest = DevserverTest;

// A room that is absent from the join section gives a null value, while the rooms and join keys
// themselves are expected in the answer.
Json joinedRoom(const HttpResult& sync, const std::string& roomId)
{
    return sync.json()["rooms"]["join"].value(roomId, Json());
}

TEST_F(RoomFlowTest, SentEventSyncsBackWithTransactionIdForTheSendingDeviceOnly)
{
    const std::string token = registerUser("an");
    const std::string roomId = createRoom(token, {{"name", "Phòng họp"}});
    const std::string eventId = sendText(token, roomId, "xin chào", "txn-1");
    EXPECT_EQ(sendText(token, roomId, "xin chào", "txn-1"), eventId) << "retried transaction must not duplicate";

    const HttpResult sync = call("GET", "/_matrix/client/v3/sync", nullptr, token);
    ASSERT_EQ(sync.status, 200);
    const Json events = joinedRoom(sync, roomId)["timeline"]["events"];
    // Nothing happened in the room after the message, so it must be the newest event. The
    // reference points into events, which therefore has to be a named value.
    const Json& last = events.back();
    EXPECT_EQ(last["event_id"], eventId);
    EXPECT_EQ(last["content"]["body"], "xin chào");
    EXPECT_EQ(last["unsigned"]["transaction_id"], "txn-1");
    // Adds 1 for each event with this id, so a message listed twice in the timeline would give 2.
    int copies = 0;
    for (const Json& event : events)
        copies += event["event_id"] == eventId;
    EXPECT_EQ(copies, 1);

    // A new login gives the same user a second device. The transaction id concerns only the device
    // that sent the message, so this device must see the message without it. The password has to
    // be the one registerUser() sets.
    const HttpResult login = call("POST", "/_matrix/client/v3/login",
                                  {{"type", "m.login.password"}, {"user", "an"}, {"password", "secret-pass"}});
    const HttpResult otherDevice = call("GET", "/_matrix/client/v3/sync", nullptr, login.json()["access_token"]);
    EXPECT_FALSE(joinedRoom(otherDevice, roomId)["timeline"]["events"].back()["unsigned"].contains("transaction_id"));
}

TEST_F(RoomFlowTest, LongPollReturnsEarlyWhenAnotherUserSends)
{
    const std::string an = registerUser("an");
    const std::string binh = registerUser("binh");
    const std::string roomId = createRoom(an, {{"preset", "public_chat"}});
    ASSERT_EQ(call("POST", "/_matrix/client/v3/join/" + path(roomId), Json::object(), binh).status, 200);
    // Taken after binh has joined, so the message is the only news for the poll and the timeline
    // below holds exactly one event.
    const std::string since = call("GET", "/_matrix/client/v3/sync", nullptr, an).json()["next_batch"];

    // The poll asks to wait longer than the test awaits an answer: one that
    // comes was woken, never timed out.
    HttpConnection waiting(port_);
    ASSERT_TRUE(waiting.sendRaw(HttpConnection::buildRequest(
        "GET", "/_matrix/client/v3/sync?timeout=300000&since=" + path(since), {}, an)));
    const std::string eventId = sendText(binh, roomId, "có ai không?", "b1");
    const auto answer = waiting.readResponse(tessaly::testing::kAwaitCeilingMs);
    ASSERT_TRUE(answer.has_value());
    const Json events = joinedRoom(*answer, roomId)["timeline"]["events"];
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event_id"], eventId);
    // The position has to move on, or the next poll would start before the same message again.
    EXPECT_NE(answer->json()["next_batch"], since);
}

TEST_F(RoomFlowTest, IncrementalSyncMarksGapsAsLimited)
{
    const std::string token = registerUser("an");
    const std::string roomId = createRoom(token);
    const std::string since = call("GET", "/_matrix/client/v3/sync", nullptr, token).json()["next_batch"];
    // Sends m0 to m4 after the since position. With a limit of 2 the timeline keeps m3 and m4, and
    // limited tells the client that older events were left out.
    for (int i = 0; i < 5; ++i)
        sendText(token, roomId, "m" + std::to_string(i), "t" + std::to_string(i));
    const QByteArray filter = path(R"({"room":{"timeline":{"limit":2}}})");
    const HttpResult sync =
        call("GET", "/_matrix/client/v3/sync?since=" + path(since) + "&filter=" + filter, nullptr, token);
    const Json timeline = joinedRoom(sync, roomId)["timeline"];
    EXPECT_TRUE(timeline["limited"].get<bool>());
    ASSERT_EQ(timeline["events"].size(), 2u);
    EXPECT_EQ(timeline["events"][1]["content"]["body"], "m4");

    // The prev_batch position lies just before m3, so reading backwards from it starts with m2,
    // with neither a gap nor an overlap.
    const HttpResult older = call("GET", "/_matrix/client/v3/rooms/" + path(roomId) + "/messages?dir=b&limit=3&from="
                                             + path(timeline["prev_batch"]), nullptr, token);
    EXPECT_EQ(older.json()["chunk"][0]["content"]["body"], "m2");
}

TEST_F(RoomFlowTest, MessagesPageBothWaysWithTokens)
{
    const std::string token = registerUser("an");
    const std::string roomId = createRoom(token);
    for (int i = 0; i < 5; ++i)
        sendText(token, roomId, "m" + std::to_string(i), "t" + std::to_string(i));
    // The type filter hides the state events from the room's creation, so the pages hold only m0
    // to m4 and the expected bodies can be counted off.
    const QByteArray base = "/_matrix/client/v3/rooms/" + path(roomId) + "/messages?limit=2&filter="
                            + path(R"({"types":["m.room.message"]})");
    const HttpResult first = call("GET", base + "&dir=b", nullptr, token);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.json()["chunk"][0]["content"]["body"], "m4");
    EXPECT_EQ(first.json()["chunk"][1]["content"]["body"], "m3");
    // Each page starts where the last one ended: m4 and m3 first, then m2 and m1.
    const HttpResult second = call("GET", base + "&dir=b&from=" + path(first.json()["end"]), nullptr, token);
    EXPECT_EQ(second.json()["chunk"][0]["content"]["body"], "m2");
    EXPECT_EQ(second.json()["chunk"][1]["content"]["body"], "m1");

    // The direction turns at the end of the second page, a position between m0 and m1. The next
    // event forward is therefore m1, which was also the last one read backwards.
    const HttpResult forward = call("GET", base + "&dir=f&from=" + path(second.json()["end"]), nullptr, token);
    EXPECT_EQ(forward.json()["chunk"][0]["content"]["body"], "m1");
    EXPECT_EQ(forward.json()["chunk"][1]["content"]["body"], "m2");
    // After m1 and m2 only m3 and m4 remain. The missing end is what tells a reader to stop.
    const HttpResult rest = call("GET", base + "&dir=f&limit=10&from=" + path(forward.json()["end"]), nullptr, token);
    ASSERT_EQ(rest.json()["chunk"].size(), 2u);
    EXPECT_EQ(rest.json()["chunk"][1]["content"]["body"], "m4");
    EXPECT_FALSE(rest.json().contains("end")) << "no more events forward";
}

TEST_F(RoomFlowTest, OnlyAWorldReadableRoomsHistoryIsReadByANonMember)
{
    const std::string an = registerUser("an");
    const std::string binh = registerUser("binh");
    // The list holds character pointers; declaring the variable as std::string makes the == and +
    // below work on text and not on addresses.
    for (const std::string visibility : {"world_readable", "shared"}) {
        // The visibility goes in with the room's initial state, so it is already in force when the
        // message is sent.
        const Json readable = {{"type", "m.room.history_visibility"}, {"state_key", ""},
                               {"content", {{"history_visibility", visibility}}}};
        const std::string roomId =
            createRoom(an, {{"preset", "public_chat"}, {"initial_state", Json::array({readable})}});
        const std::string eventId = sendText(an, roomId, "bài của " + visibility, "t-" + visibility);
        const QByteArray room = "/_matrix/client/v3/rooms/" + path(roomId);
        const HttpResult page = call("GET", room + "/messages?dir=b&limit=5", nullptr, binh);
        const HttpResult context = call("GET", room + "/context/" + path(eventId), nullptr, binh);
        const HttpResult event = call("GET", room + "/event/" + path(eventId), nullptr, binh);
        // In both rounds binh stays outside the room and makes the same three reads. Only the
        // visibility differs, so it alone decides between 403 and the content.
        if (visibility == "shared") {
            EXPECT_EQ(page.status, 403);
            EXPECT_EQ(context.status, 403);
            EXPECT_EQ(event.status, 403);
            continue;
        }
        ASSERT_EQ(page.status, 200);
        EXPECT_EQ(page.json()["chunk"][0]["event_id"], eventId);
        EXPECT_EQ(context.json()["event"]["content"]["body"], "bài của world_readable");
        EXPECT_EQ(event.json()["event_id"], eventId);
        EXPECT_EQ(call("GET", "/_matrix/client/v3/joined_rooms", nullptr, binh).json()["joined_rooms"], Json::array())
            << "reading joins nothing";
    }
}

TEST_F(RoomFlowTest, NormalMemberCannotKickButCreatorCan)
{
    const std::string an = registerUser("an");
    const std::string binh = registerUser("binh");
    const std::string chi = registerUser("chi");
    const std::string roomId = createRoom(an, {{"preset", "public_chat"}});
    for (const std::string& token : {binh, chi})
        ASSERT_EQ(call("POST", "/_matrix/client/v3/rooms/" + path(roomId) + "/join", Json::object(), token).status, 200);
    const QByteArray kick = "/_matrix/client/v3/rooms/" + path(roomId) + "/kick";
    // The target chi is an ordinary member just like binh, so the refusal comes from binh's
    // missing rights and not from a higher rank of the target.
    const HttpResult refused = call("POST", kick, {{"user_id", "@chi:localhost"}}, binh);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.errcode(), "M_FORBIDDEN");
    ASSERT_EQ(call("POST", kick, {{"user_id", "@chi:localhost"}, {"reason", "test"}}, an).status, 200);
    // A kick does not remove the member event: it stays in the room state with its membership
    // changed to leave.
    const HttpResult member = call("GET", "/_matrix/client/v3/rooms/" + path(roomId) + "/state/m.room.member/"
                                              + path("@chi:localhost"), nullptr, an);
    EXPECT_EQ(member.json()["membership"], "leave");
    // The token of chi is still valid, so the answer is 403 and not 401: only the place in the
    // room is lost.
    const HttpResult afterKick = call("PUT", "/_matrix/client/v3/rooms/" + path(roomId) + "/send/m.room.message/c1",
                                      {{"msgtype", "m.text"}, {"body", "still here?"}}, chi);
    EXPECT_EQ(afterKick.status, 403);
}

TEST_F(RoomFlowTest, InviteShowsInSyncAndJoinNeedsIt)
{
    const std::string an = registerUser("an");
    const std::string binh = registerUser("binh");
    // No public preset is given here, unlike in the tests above where others join freely, so entry
    // depends on the invitation sent at creation.
    const std::string roomId = createRoom(an, {{"name", "Nhóm Dự án Alpha"}, {"invite", {"@binh:localhost"}}, {"is_direct", true}});
    const HttpResult sync = call("GET", "/_matrix/client/v3/sync", nullptr, binh);
    // An invited user finds the room under invite, not under join. If it is missing, value() gives
    // null and the is_object() check stops the test.
    const Json invite = sync.json()["rooms"]["invite"].value(roomId, Json());
    ASSERT_TRUE(invite.is_object());
    bool sawName = false;
    bool sawInviter = false;
    for (const Json& event : invite["invite_state"]["events"]) {
        // The flags keep what earlier events set, so the name and the inviter may come in any
        // order among other events.
        sawName = sawName || (event["type"] == "m.room.name" && event["content"]["name"] == "Nhóm Dự án Alpha");
        sawInviter = sawInviter || (event["type"] == "m.room.member" && event["state_key"] == "@an:localhost" &&
                                    event["content"]["membership"] == "join");
    }
    EXPECT_TRUE(sawName);
    EXPECT_TRUE(sawInviter) << "the invitation names who sent it";

    const std::string chi = registerUser("chi");
    // The requests by chi and binh differ only in the sender, so the 403 and the 200 show that the
    // invitation makes the difference.
    EXPECT_EQ(call("POST", "/_matrix/client/v3/join/" + path(roomId), Json::object(), chi).status, 403);
    EXPECT_EQ(call("POST", "/_matrix/client/v3/join/" + path(roomId), Json::object(), binh).status, 200);
    const Json summary = joinedRoom(call("GET", "/_matrix/client/v3/sync", nullptr, an), roomId)["summary"];
    // Counted are an and binh, as chi was turned away. The heroes are the other members from the
    // reader's side, so an sees binh first.
    EXPECT_EQ(summary["m.joined_member_count"], 2);
    EXPECT_EQ(summary["m.heroes"][0], "@binh:localhost");
}

} // namespace
} // namespace tessaly::devserver::testing
