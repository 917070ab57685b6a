/*
 * Exercises features around a room that an creates and binh joins: receipts, typing, redaction,
 * reports, lazy loading, profiles, account data, threads and aliases. SetUp() leaves both access
 * tokens and the room id in the fixture. A test acts over HTTP as one user and reads the effect
 * back as the same or the other user, often through roomSync(). Many checks rest on the contrast
 * between an, who holds the creator's rights, and binh, an ordinary member.
 */
#include "tests/devserver/devserver_fixture.h"

#include <set>

namespace tessaly::devserver::testing {
namespace {

class RoomFeaturesTest : public DevserverTest {
protected:
    void SetUp() override
    {
        DevserverTest::SetUp();
        if (HasFatalFailure())
            return;
        an_ = registerUser("an");
        binh_ = registerUser("binh");
        roomId_ = createRoom(an_, {{"preset", "public_chat"}});
        // The public_chat preset lets binh in without an invitation. The assertion is fatal
        // because the tests rely on both users being members.
        ASSERT_EQ(call("POST", "/_matrix/client/v3/join/" + path(roomId_), Json::object(), binh_).status, 200);
    }

    QByteArray room(const std::string& rest) const { return "/_matrix/client/v3/rooms/" + path(roomId_) + rest.c_str(); }
    // Cuts a sync answer down to this room's joined section. With no query there is no since
    // token, so the call gets a full sync and not just the changes. A query must bring its own
    // question mark, as the lazy loading test does.
    Json roomSync(const std::string& token, const std::string& query = {})
    {
        return call("GET", QByteArray("/_matrix/client/v3/sync") + query.c_str(), nullptr, token)
            .json()["rooms"]["join"][roomId_];
    }

    std::string an_;
    std::string binh_;
    std::string roomId_;
};

TEST_F(RoomFeaturesTest, UnreadCountFollowsTheReadReceipt)
{
    sendText(an_, roomId_, "một", "1");
    const std::string second = sendText(an_, roomId_, "hai", "2");
    sendText(an_, roomId_, "ba", "3");
    sendText(binh_, roomId_, "của tôi", "4");
    // Four messages were sent, but the last is binh's own and does not count, which leaves 3.
    EXPECT_EQ(roomSync(binh_)["unread_notifications"]["notification_count"], 3);

    ASSERT_EQ(call("POST", room("/receipt/m.read/" + path(second).toStdString()), {{"thread_id", "main"}}, binh_).status, 200);
    const Json synced = roomSync(binh_);
    // The receipt sits on the second message. After it come "ba" from an and binh's own message,
    // so 1 stays unread.
    EXPECT_EQ(synced["unread_notifications"]["notification_count"], 1);
    bool sawReceipt = false;
    // Other ephemeral events may be in the list, so the receipt is found by its type. Its content
    // is keyed by event id, then receipt type, then user id, and the thread id sent with the
    // receipt has to come back.
    for (const Json& event : synced["ephemeral"]["events"]) {
        if (event["type"] == "m.receipt")
            sawReceipt = event["content"][second]["m.read"]["@binh:localhost"]["thread_id"] == "main";
    }
    EXPECT_TRUE(sawReceipt);
}

TEST_F(RoomFeaturesTest, PrivateReceiptsReachOnlyTheirOwner)
{
    const std::string eventId = sendText(an_, roomId_, "một", "1");
    // One request sets the fully read marker and the private receipt together; the checks below
    // look only at the receipt.
    ASSERT_EQ(call("POST", room("/read_markers"), {{"m.fully_read", eventId}, {"m.read.private", eventId}}, binh_).status,
              200);
    // Collects the users whose private receipt on eventId is visible to the given token. The
    // contains() tests come first because operator[] on a constant JSON object must not meet a
    // missing key.
    const auto privateReaders = [&](const std::string& token) {
        std::set<std::string> readers;
        // The answer is kept in a variable because the loop refers into it. Looping straight over
        // a part of the temporary could leave that reference dangling.
        const Json synced = roomSync(token);
        for (const Json& event : synced["ephemeral"]["events"]) {
            if (event["type"] == "m.receipt" && event["content"].contains(eventId)
                && event["content"][eventId].contains("m.read.private"))
                for (const auto& [userId, receipt] : event["content"][eventId]["m.read.private"].items())
                    readers.insert(userId);
        }
        return readers;
    };
    EXPECT_EQ(privateReaders(binh_), std::set<std::string>{"@binh:localhost"});
    EXPECT_TRUE(privateReaders(an_).empty());
}

TEST_F(RoomFeaturesTest, TypingWakesALongPollWithTheTypingUsers)
{
    // Taking the token first means that the poll starts with no typing to report and has to wait.
    const std::string since = call("GET", "/_matrix/client/v3/sync", nullptr, an_).json()["next_batch"];
    // The poll needs a connection of its own: call() hands back a finished answer, while sendRaw()
    // lets binh's request go out while the poll is still open.
    HttpConnection waiting(port_);
    ASSERT_TRUE(waiting.sendRaw(HttpConnection::buildRequest(
        "GET", "/_matrix/client/v3/sync?timeout=20000&since=" + path(since), {}, an_)));
    ASSERT_EQ(call("PUT", room("/typing/" + path("@binh:localhost").toStdString()), {{"typing", true}, {"timeout", 10000}}, binh_).status,
              200);
    // The poll asks for 20000 ms but the test waits only 15000 ms, so an answer in time was caused
    // by the typing, not by the poll running out.
    const auto answer = waiting.readResponse(15000);
    ASSERT_TRUE(answer.has_value());
    const Json ephemeral = answer->json()["rooms"]["join"][roomId_]["ephemeral"]["events"];
    ASSERT_FALSE(ephemeral.empty());
    EXPECT_EQ(ephemeral[0]["content"]["user_ids"], Json::array({"@binh:localhost"}));
    // The token is binh's but the path names an: a user may report only their own typing.
    EXPECT_EQ(call("PUT", room("/typing/" + path("@an:localhost").toStdString()), {{"typing", true}}, binh_).status, 403);
}

TEST_F(RoomFeaturesTest, RedactionStripsContentAndOnlyModeratorsRedactOthers)
{
    const std::string eventId = sendText(an_, roomId_, "bí mật", "s1");
    const QByteArray redactTarget = room("/redact/" + path(eventId).toStdString() + "/r1");
    // The message was sent by an, and binh has no moderator rights, so this try must fail and
    // leave the message for the redaction by an below.
    EXPECT_EQ(call("PUT", redactTarget, {{"reason", "no"}}, binh_).status, 403);
    ASSERT_EQ(call("PUT", redactTarget, {{"reason", "oops"}}, an_).status, 200);
    const Json event = call("GET", room("/event/" + path(eventId).toStdString()), nullptr, binh_).json();
    // A redacted event can still be fetched by its id. Its content is empty, and the redaction
    // with its reason is attached under unsigned.
    EXPECT_TRUE(event["content"].empty());
    EXPECT_EQ(event["unsigned"]["redacted_because"]["content"]["reason"], "oops");
}

TEST_F(RoomFeaturesTest, ReportsOfEventsInTheRoomAreKeptForTheTestHook)
{
    const std::string eventId = sendText(an_, roomId_, "vi phạm", "1");
    EXPECT_EQ(call("POST", room("/report/" + path(eventId).toStdString()), {{"reason", "spam"}}, binh_).status, 200);
    EXPECT_EQ(call("POST", room("/report/" + path("$missing").toStdString()), Json::object(), binh_).status, 404);
    const std::string other = createRoom(an_, {{"preset", "public_chat"}});
    // Unlike $missing, this event exists, so the 404 below shows that the event's room is compared
    // with the room in the path.
    const std::string elsewhere = sendText(an_, other, "ở phòng khác", "2");
    EXPECT_EQ(call("POST", room("/report/" + path(elsewhere).toStdString()), Json::object(), binh_).status, 404)
        << "an event of another room";

    const Json reports = call("GET", "/_devserver/reports/v1/reports", nullptr, {}).json()["reports"];
    // Three reports were sent, and the two answered with 404 must leave no entry behind.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["event_id"], eventId);
    EXPECT_EQ(reports[0]["room_id"], roomId_);
    EXPECT_EQ(reports[0]["user_id"], "@binh:localhost");
    EXPECT_EQ(reports[0]["reason"], "spam");
}

TEST_F(RoomFeaturesTest, LazyLoadingSendsOnlyTimelineSendersAndOneself)
{
    const std::string chi = registerUser("chi");
    ASSERT_EQ(call("POST", "/_matrix/client/v3/join/" + path(roomId_), Json::object(), chi).status, 200);
    sendText(binh_, roomId_, "chào", "b1");
    // A limit of 1 keeps only binh's message in the timeline. The members sent are then its sender
    // and chi, who is syncing; an is in the room too but must be left out.
    const std::string filter = R"({"room":{"timeline":{"limit":1},"state":{"lazy_load_members":true}}})";
    const Json synced = roomSync(chi, "?filter=" + path(filter).toStdString());
    std::set<std::string> members;
    for (const Json& event : synced["state"]["events"]) {
        if (event["type"] == "m.room.member")
            members.insert(event["state_key"].get<std::string>());
    }
    EXPECT_EQ(members, (std::set<std::string>{"@binh:localhost", "@chi:localhost"}));
}

TEST_F(RoomFeaturesTest, DisplayNameChangeUpdatesMemberEventsAndDirectory)
{
    ASSERT_EQ(call("PUT", "/_matrix/client/v3/profile/" + path("@binh:localhost") + "/displayname",
                   {{"displayname", "Trần Bình"}}, binh_).status,
              200);
    // Reading the room state as an shows that the new name reached binh's member event and not
    // just the profile.
    const Json member = call("GET", room("/state/m.room.member/" + path("@binh:localhost").toStdString()), nullptr, an_).json();
    EXPECT_EQ(member["displayname"], "Trần Bình");
    EXPECT_EQ(call("PUT", "/_matrix/client/v3/profile/" + path("@binh:localhost") + "/displayname",
                   {{"displayname", "x"}}, an_).status,
              403);
    // The search uses a small letter and only part of "Trần Bình", so matching has to ignore case
    // and accept a partial name.
    const Json found = call("POST", "/_matrix/client/v3/user_directory/search", {{"search_term", "trần"}}, an_).json();
    ASSERT_EQ(found["results"].size(), 1u);
    EXPECT_EQ(found["results"][0]["user_id"], "@binh:localhost");
}

TEST_F(RoomFeaturesTest, AccountDataAndTagsRoundTripAndSync)
{
    const QByteArray user = "/_matrix/client/v3/user/" + path("@an:localhost");
    ASSERT_EQ(call("PUT", user + "/account_data/m.direct", {{"@binh:localhost", {roomId_}}}, an_).status, 200);
    ASSERT_EQ(call("PUT", user + "/rooms/" + path(roomId_) + "/tags/m.favourite", {{"order", 0.5}}, an_).status, 200);
    EXPECT_EQ(call("GET", user + "/account_data/m.direct", nullptr, an_).json()["@binh:localhost"][0], roomId_);
    EXPECT_EQ(call("GET", user + "/account_data/m.direct", nullptr, binh_).status, 403);

    // Tags are set through their own endpoint but arrive as account data of the room, while
    // m.direct belongs to the user and sits at the top level of the answer.
    const Json body = call("GET", "/_matrix/client/v3/sync", nullptr, an_).json();
    EXPECT_EQ(body["account_data"]["events"][0]["type"], "m.direct");
    EXPECT_EQ(body["rooms"]["join"][roomId_]["account_data"]["events"][0]["content"]["tags"]["m.favourite"]["order"], 0.5);

    ASSERT_EQ(call("DELETE", user + "/rooms/" + path(roomId_) + "/tags/m.favourite", nullptr, an_).status, 200);
    EXPECT_TRUE(call("GET", user + "/rooms/" + path(roomId_) + "/tags", nullptr, an_).json()["tags"].empty());
}

TEST_F(RoomFeaturesTest, ThreadsAndRelationsListReplies)
{
    const std::string root = sendText(an_, roomId_, "gốc", "root");
    // The m.relates_to part makes this a thread reply: it names the relation type and the id of
    // the root message.
    const Json reply = {{"msgtype", "m.text"},
                        {"body", "trả lời"},
                        {"m.relates_to", {{"rel_type", "m.thread"}, {"event_id", root}}}};
    ASSERT_EQ(call("PUT", room("/send/m.room.message/reply1"), reply, binh_).status, 200);
    const Json relations =
        call("GET", "/_matrix/client/v1/rooms/" + path(roomId_) + "/relations/" + path(root) + "/m.thread", nullptr, an_).json();
    ASSERT_EQ(relations["chunk"].size(), 1u);
    EXPECT_EQ(relations["chunk"][0]["content"]["body"], "trả lời");
    const Json threads = call("GET", "/_matrix/client/v1/rooms/" + path(roomId_) + "/threads", nullptr, an_).json();
    ASSERT_EQ(threads["chunk"].size(), 1u);
    // The thread list returns the root, not the reply, and its count covers replies only, so one
    // reply gives 1.
    EXPECT_EQ(threads["chunk"][0]["event_id"], root);
    EXPECT_EQ(threads["chunk"][0]["unsigned"]["m.relations"]["m.thread"]["count"], 1);
}

TEST_F(RoomFeaturesTest, AliasesAreRegisteredOnceByMembersAndRemovedByTheirOwner)
{
    const QByteArray alias = "/_matrix/client/v3/directory/room/" + path("#bang-tin:localhost");
    const std::string stranger = registerUser("chi");
    const std::string other = createRoom(binh_);
    struct Case {
        const char* step;
        const char* method;
        std::string token;
        std::string roomId;
        int status;
    };
    // The order matters, since all steps share one alias and each starts from what the last one
    // left. The 409 needs the alias taken by the step before it, and the closing 404 needs the
    // successful deletion.
    const Case cases[] = {
        {"not a member of the room", "PUT", stranger, roomId_, 403},
        {"a member names it", "PUT", binh_, roomId_, 200},
        {"taken, even by its owner for another room", "PUT", binh_, other, 409},
        {"neither its creator nor a room admin", "DELETE", stranger, {}, 403},
        {"its creator", "DELETE", binh_, {}, 200},
        {"gone", "DELETE", binh_, {}, 404},
    };
    for (const Case& c : cases) {
        // An empty roomId marks a step without a body; it becomes a null JSON value, like the
        // nullptr passed to call() elsewhere.
        const Json body = c.roomId.empty() ? Json() : Json{{"room_id", c.roomId}};
        EXPECT_EQ(call(c.method, alias, body, c.token).status, c.status) << c.step;
    }
    // The alias names another server than localhost, so it is refused with 400 even though an is a
    // member of the room.
    EXPECT_EQ(call("PUT", "/_matrix/client/v3/directory/room/" + path("#bang-tin:elsewhere"), {{"room_id", roomId_}}, an_).status,
              400);
    // The steps above ended with the alias removed, so it is registered again. Its creator is
    // binh, which means an can delete it only through rights in the room.
    ASSERT_EQ(call("PUT", alias, {{"room_id", roomId_}}, binh_).status, 200);
    EXPECT_EQ(call("GET", alias, nullptr, an_).json()["room_id"], roomId_);
    EXPECT_EQ(call("DELETE", alias, nullptr, an_).status, 200) << "the room's admin";
}

} // namespace
} // namespace tessaly::devserver::testing
