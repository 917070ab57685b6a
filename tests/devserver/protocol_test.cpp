/*
 * Exercises the devserver's HTTP handling, its test hooks and its seeded data from the client
 * side. Simple requests go through call(), while tests that need pipelining, chunked framing or an
 * answer left pending write to an HttpConnection themselves. Fixtures differ only in the command
 * line arguments they add, so each behaviour such as holding, rate limiting or seeding gets a
 * server of its own. The seeded tests log in, read a sync and check the rooms and events found
 * there.
 */
#include "tests/devserver/devserver_fixture.h"

#include <QUrl>
#include <QUrlQuery>

#include <map>
#include <set>
#include <vector>

namespace tessaly::devserver::testing {
namespace {

using ProtocolTest = DevserverTest;

TEST_F(ProtocolTest, KeepAliveServesSeveralRequestsWithCorsHeaders)
{
    HttpConnection connection(port_);
    // Both requests leave in one write, so the server must keep the second while it answers the
    // first, and then answer it on the same connection.
    ASSERT_TRUE(connection.sendRaw(HttpConnection::buildRequest("GET", "/_matrix/client/versions", {}, {})
                                   + HttpConnection::buildRequest("OPTIONS", "/_matrix/client/v3/sync", {}, {})));
    for (int i = 0; i < 2; ++i) {
        const auto result = connection.readResponse();
        ASSERT_TRUE(result.has_value()) << i;
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->headers.at("access-control-allow-origin"), "*");
    }
    // Only the end is compared, because the port belongs to the running server.
    EXPECT_TRUE(call("GET", "/.well-known/matrix/client").json()["m.homeserver"]["base_url"].get<std::string>().ends_with(
        ":" + std::to_string(port_)));
}

TEST_F(ProtocolTest, RefusalsTurnDownMatchingRequestsUntilUsedUpOrCleared)
{
    const std::string token = registerUser("an");
    const std::string roomId = createRoom(token);
    const QByteArray state = "/_matrix/client/v3/rooms/" + path(roomId) + "/state";
    const auto refusal = [&](const Json& rule) { return call("POST", "/_devserver/refuse/v1/add", rule).status; };
    // 700 is no valid HTTP status, so the rule itself is turned down.
    EXPECT_EQ(refusal({{"path", "/messages"}, {"errcode", "M_UNKNOWN"}, {"status", 700}}), 400);
    ASSERT_EQ(refusal({{"path", "/state"}, {"errcode", "M_LIMIT_EXCEEDED"}, {"status", 429},
                       {"retry_after_ms", 25}, {"count", 2}}),
              200);
    // A count of 2 covers exactly these two attempts; the third request below gets through.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const HttpResult refused = call("GET", state, nullptr, token);
        EXPECT_EQ(refused.status, 429) << attempt;
        EXPECT_EQ(refused.errcode(), "M_LIMIT_EXCEEDED");
        EXPECT_EQ(refused.json().value("retry_after_ms", 0), 25);
    }
    EXPECT_EQ(call("GET", state, nullptr, token).status, 200);

    // One method only: the other passes and leaves the refusal in place.
    const QByteArray topic = state + "/m.room.topic";
    // This rule names no status, and the refused PUT below is answered with 400.
    ASSERT_EQ(refusal({{"path", "/state"}, {"method", "PUT"}, {"errcode", "M_UNKNOWN"}, {"count", 1}}), 200);
    EXPECT_EQ(call("GET", state, nullptr, token).status, 200);
    EXPECT_EQ(call("PUT", topic, Json{{"topic", "refused"}}, token).status, 400);
    // The single refusal was spent on the PUT before, so the same request now succeeds.
    EXPECT_EQ(call("PUT", topic, Json{{"topic", "stored"}}, token).status, 200);

    // Until cleared, and never the test hooks themselves.
    ASSERT_EQ(refusal({{"path", "/"}, {"errcode", "M_UNKNOWN"}, {"status", 500}}), 200);
    // Without a count the rule isn't used up, however many requests it refuses.
    EXPECT_EQ(call("GET", state, nullptr, token).status, 500);
    EXPECT_EQ(call("GET", state, nullptr, token).status, 500);
    // Only one rule is left to clear, since the two counted ones are spent. The path "/" would
    // match this request as well, so it also shows that the hooks are exempt.
    EXPECT_EQ(call("POST", "/_devserver/refuse/v1/clear").json().value("cleared", 0), 1);
    EXPECT_EQ(call("GET", state, nullptr, token).status, 200);
}

// The first write of the room topic is handled at once and its answer held.
class HeldTopicWriteTest : public DevserverTest {
protected:
    QStringList extraArguments() const override
    {
        // Only the first matching PUT is held; later ones would be answered normally.
        return {"--hold-path", "/state/m.room.topic", "--hold-method", "PUT", "--hold-first", "1"};
    }
};

TEST_F(HeldTopicWriteTest, OnlyRequestsOfTheHeldMethodAreHeld)
{
    const std::string token = registerUser("an");
    const QByteArray topic = "/_matrix/client/v3/rooms/" + path(createRoom(token)) + "/state/m.room.topic";
    // Held, it would use up the one hold.
    EXPECT_EQ(call("GET", topic, nullptr, token).status, 404);

    // The write needs its own connection, and its answer is read only after the release. Using
    // call() here would wait for an answer that can't come before the test releases it.
    HttpConnection writing(port_);
    ASSERT_TRUE(writing.sendRaw(HttpConnection::buildRequest("PUT", topic, R"({"topic":"giữ lại"})", token)));
    // A count of 1 means that the PUT is held and the GET before it was not.
    EXPECT_EQ(call("GET", "/_devserver/hold/v1/held").json().value("held", 0), 1);
    EXPECT_EQ(call("GET", topic, nullptr, token).json().value("topic", ""), "giữ lại") << "stored before its answer";
    EXPECT_EQ(call("POST", "/_devserver/hold/v1/release").json().value("released", 0), 1);
    const std::optional<HttpResult> answer = writing.readResponse();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, 200);
}

TEST_F(ProtocolTest, ChunkedBodiesAreDecodedAndLimited)
{
    const std::string token = registerUser("an");
    // The head is written by hand because the body has no Content-Length, only chunk sizes.
    const QByteArray head = "POST /_matrix/client/v3/createRoom HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
                            "Authorization: Bearer " + QByteArray::fromStdString(token) + "\r\n\r\n";
    HttpConnection connection(port_);
    // Sizes are hexadecimal byte counts: {"name": is 8 bytes, and "Phòng"} is 9 because ò takes
    // two in UTF-8. The split falls inside the JSON, so the chunks must be joined before parsing,
    // and the ;ext=1 extension must be skipped.
    ASSERT_TRUE(connection.sendRaw(head + "8\r\n{\"name\":\r\n9;ext=1\r\n\"Phòng\"}\r\n0\r\n\r\n"));
    const auto created = connection.readResponse();
    ASSERT_TRUE(created.has_value());
    ASSERT_EQ(created->status, 200) << created->body.toStdString();
    const std::string roomId = created->json()["room_id"];
    EXPECT_EQ(call("GET", "/_matrix/client/v3/rooms/" + path(roomId) + "/state/m.room.name", nullptr, token).json()["name"],
              "Phòng");

    // Hexadecimal 200000 is 2097152 bytes, or 2 MiB. No chunk data follows, so the refusal has to
    // come from the announced size alone. It is sent on the connection that has just served the
    // first request.
    ASSERT_TRUE(connection.sendRaw(head + "200000\r\n"));
    const auto refused = connection.readResponse();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->status, 413);
    EXPECT_EQ(refused->errcode(), "M_TOO_LARGE");
}

TEST_F(ProtocolTest, SsoRedirectHandsOutASingleUseLoginToken)
{
    registerUser("an");
    // The redirect URL has a query of its own, so it is encoded to stay one parameter of the outer
    // query.
    const HttpResult redirect =
        call("GET", "/_matrix/client/v3/login/sso/redirect?user=an&redirectUrl=" + path("http://app.test/done?x=1"));
    ASSERT_EQ(redirect.status, 302);
    const QUrl location(QString::fromUtf8(redirect.headers.at("location")));
    EXPECT_EQ(location.host(), "app.test");
    // The token is read from the parsed query because the target already had x=1 there.
    const std::string token = QUrlQuery(location).queryItemValue("loginToken").toStdString();
    ASSERT_FALSE(token.empty());
    const Json login = {{"type", "m.login.token"}, {"token", token}};
    const HttpResult first = call("POST", "/_matrix/client/v3/login", login);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.json()["user_id"], "@an:localhost");
    // The same login body worked a moment ago; the first use consumed the token.
    EXPECT_EQ(call("POST", "/_matrix/client/v3/login", login).status, 403);
}

TEST_F(ProtocolTest, PushRulesStartWithDefaultsAndAcceptUserRules)
{
    const std::string token = registerUser("an");
    const Json rules = call("GET", "/_matrix/client/v3/pushrules/", nullptr, token).json()["global"];
    EXPECT_EQ(rules["override"][0]["rule_id"], ".m.rule.master");
    // The default content rule matches the user's own local part, here "an" from @an:localhost.
    EXPECT_EQ(rules["content"][0]["pattern"], "an");

    // The room id is encoded as one path segment. The rule is accepted although this test creates
    // no such room.
    const QByteArray rule = "/_matrix/client/v3/pushrules/global/room/" + path("!r:localhost");
    ASSERT_EQ(call("PUT", rule, {{"actions", Json::array()}}, token).status, 200);
    ASSERT_EQ(call("PUT", rule + "/enabled", {{"enabled", false}}, token).status, 200);
    EXPECT_EQ(call("GET", rule, nullptr, token).json()["enabled"], false);
    // The value must be a JSON boolean; a string is refused rather than converted.
    EXPECT_EQ(call("PUT", rule + "/enabled", {{"enabled", "no"}}, token).errcode(), "M_BAD_JSON");
    ASSERT_EQ(call("DELETE", rule, nullptr, token).status, 200);
    EXPECT_EQ(call("GET", rule, nullptr, token).status, 404);
    // A server default can't be deleted, unlike the user's rule above.
    EXPECT_EQ(call("DELETE", "/_matrix/client/v3/pushrules/global/override/.m.rule.master", nullptr, token).status, 400);
}

TEST_F(ProtocolTest, AdminUserEndpointIsForAdminsOnly)
{
    const std::string token = registerUser("an");
    // The user asks about their own account and is still refused, as this server was started
    // without --admin.
    EXPECT_EQ(call("GET", "/_devserver/admin/v2/users/" + path("@an:localhost"), nullptr, token).status, 403);
}

class LimitedTest : public DevserverTest {
protected:
    // The user must be named as admin here, because the test first reads the admin endpoint and
    // then runs into the limit.
    QStringList extraArguments() const override { return {"--rate-limit", "3", "--admin", "an"}; }
};

TEST_F(LimitedTest, RequestsOverTheRateGetRetryAfter)
{
    const std::string token = registerUser("an");
    const Json admin = call("GET", "/_devserver/admin/v2/users/" + path("@an:localhost"), nullptr, token).json();
    EXPECT_EQ(admin["admin"], true);
    HttpResult last;
    // Stops at the first 429 instead of counting on a certain request, since the calls above may
    // already have used part of the allowance. Ten tries bound the loop if the limit never
    // applies.
    for (int i = 0; i < 10 && last.status != 429; ++i)
        last = call("GET", "/_matrix/client/v3/account/whoami", nullptr, token);
    ASSERT_EQ(last.status, 429);
    EXPECT_EQ(last.errcode(), "M_LIMIT_EXCEEDED");
    EXPECT_GT(last.json()["retry_after_ms"].get<int>(), 0);
}

class DemoTest : public DevserverTest {
protected:
    QStringList extraArguments() const override { return {"--demo", "--demo-password", "mat-khau"}; }
};

TEST_F(DemoTest, DemoAccountsSeeTheirVietnameseRooms)
{
    const HttpResult login =
        call("POST", "/_matrix/client/v3/login", {{"type", "m.login.password"}, {"user", "binh"}, {"password", "mat-khau"}});
    ASSERT_EQ(login.status, 200);
    // With one timeline event per room, earlier state such as the room name is delivered in the
    // state section, where the loop below looks for it.
    const QByteArray filter = path(R"({"room":{"timeline":{"limit":1}}})");
    const Json rooms =
        call("GET", "/_matrix/client/v3/sync?filter=" + filter, nullptr, login.json()["access_token"]).json()["rooms"];
    // A set makes the comparison independent of the order in which the rooms arrive.
    std::set<std::string> names;
    for (const auto& [roomId, room] : rooms["join"].items()) {
        for (const Json& event : room["state"]["events"]) {
            if (event["type"] == "m.room.name")
                names.insert(event["content"]["name"].get<std::string>());
        }
    }
    // Besides the chat rooms, binh's own wall and story room and an's friends room.
    EXPECT_EQ(names, (std::set<std::string>{"Phòng Kinh doanh", "Nhóm Dự án Alpha", "Bảng tin Công khai", "Tin 24h",
                                            "Bảng tin Bạn bè"}));
    // The alias starts with #, which would begin a URL fragment if it weren't encoded.
    EXPECT_EQ(call("POST", "/_matrix/client/v3/join/" + path("#kinh-doanh:localhost"), Json::object(),
                   login.json()["access_token"]).status,
              200);
}

class BenchRoomsTest : public DevserverTest {
protected:
    QStringList extraArguments() const override { return {"--bench-rooms", "3"}; }
};

TEST_F(BenchRoomsTest, TheBenchAccountSeesEachRoomWithItsTenMessages)
{
    const HttpResult login = call("POST", "/_matrix/client/v3/login",
                                  {{"type", "m.login.password"}, {"user", "bench"}, {"password", "demo-password"}});
    ASSERT_EQ(login.status, 200);
    // Twenty events leave space for the ten messages of a room together with some of its setup
    // events.
    const QByteArray filter = path(R"({"room":{"timeline":{"limit":20}}})");
    const Json rooms =
        call("GET", "/_matrix/client/v3/sync?filter=" + filter, nullptr, login.json()["access_token"]).json()["rooms"];
    ASSERT_EQ(rooms["join"].size(), 3u);
    for (const auto& [roomId, room] : rooms["join"].items()) {
        SCOPED_TRACE(roomId);
        // Counts by type, because setup events may share the timeline with the messages.
        int messages = 0;
        for (const Json& event : room["timeline"]["events"])
            messages += event["type"] == "m.room.message";
        EXPECT_EQ(messages, 10);
    }
}

class BenchHistoryTest : public DevserverTest {
protected:
    // Both seeds at once share the one pair of accounts.
    QStringList extraArguments() const override { return {"--bench-rooms", "2", "--bench-history", "130"}; }
};

TEST_F(BenchHistoryTest, TheHistoryRoomPagesBackThroughEveryMessageWithoutAGap)
{
    const HttpResult login = call("POST", "/_matrix/client/v3/login",
                                  {{"type", "m.login.password"}, {"user", "bench"}, {"password", "demo-password"}});
    ASSERT_EQ(login.status, 200);
    const std::string token = login.json()["access_token"];
    const QByteArray filter = path(R"({"room":{"timeline":{"limit":10}}})");
    const Json rooms = call("GET", "/_matrix/client/v3/sync?filter=" + filter, nullptr, token).json()["rooms"]["join"];
    // Two bench rooms and the one history room.
    ASSERT_EQ(rooms.size(), 3u);
    std::string roomId;
    // Room ids are made by the server, so the history room is found by its name. The filter's
    // limit of 10 keeps that early event out of the timeline and in the state section.
    for (const auto& [id, room] : rooms.items()) {
        for (const Json& event : room["state"]["events"])
            if (event["type"] == "m.room.name" && event["content"]["name"] == "Lịch sử đo thử")
                roomId = id;
    }
    ASSERT_FALSE(roomId.empty());

    // Newest first: the synced slice, then /messages pages back to the start.
    std::vector<Json> events(rooms[roomId]["timeline"]["events"].rbegin(), rooms[roomId]["timeline"]["events"].rend());
    // This token marks where the synced slice begins, so paging from it must neither repeat nor
    // skip an event.
    Json from = rooms[roomId]["timeline"]["prev_batch"];
    // Up to 120 messages are left after a slice of 10, which three pages of 50 hold along with a
    // few setup events. The cap of ten ends the loop if the server keeps handing out tokens; the
    // check after it then fails.
    for (int page = 0; from.is_string() && page < 10; ++page) {
        const HttpResult older = call("GET", "/_matrix/client/v3/rooms/" + path(roomId) + "/messages?dir=b&limit=50&from="
                                                 + path(from.get<std::string>()),
                                      nullptr, token);
        ASSERT_EQ(older.status, 200);
        const Json body = older.json();
        // With dir=b each chunk is newest first, so appending keeps the whole list in that order.
        // Both iterators must come from one object, which is why the parsed body is kept in a
        // variable.
        events.insert(events.end(), body["chunk"].begin(), body["chunk"].end());
        // A missing "end" becomes null, which means that the start of the history is reached.
        from = body.value("end", Json());
    }
    EXPECT_TRUE(from.is_null()) << "the history does not end";

    std::vector<std::string> bodies;
    std::vector<std::string> senders;
    for (const Json& event : events) {
        if (event["type"] != "m.room.message")
            continue;
        bodies.push_back(event["content"]["body"]);
        senders.push_back(event["sender"]);
    }
    ASSERT_EQ(bodies.size(), 130u);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Counts down as the index goes up: index 0 is message 130 and index 129 is message 1. A
        // lost, doubled or swapped message would break the match from there on.
        const std::size_t number = bodies.size() - i;
        EXPECT_EQ(bodies[i], "Tin nhắn " + std::to_string(number));
        // The two accounts take turns: message 130 is even and comes from bench, 129 from
        // bench-peer.
        EXPECT_EQ(senders[i], number % 2 ? "@bench-peer:localhost" : "@bench:localhost") << number;
    }
}

class BenchPostCommentsTest : public DevserverTest {
protected:
    QStringList extraArguments() const override { return {"--bench-post-comments", "10"}; }
};

TEST_F(BenchPostCommentsTest, TheOnePostHoldsItsCommentsInThreadsOfARootAndItsReplies)
{
    const HttpResult login = call("POST", "/_matrix/client/v3/login",
                                  {{"type", "m.login.password"}, {"user", "bench"}, {"password", "demo-password"}});
    ASSERT_EQ(login.status, 200);
    // Fifty is enough for the post, its ten comments and the events that set up the room.
    const QByteArray filter = path(R"({"room":{"timeline":{"limit":50}}})");
    const Json rooms = call("GET", "/_matrix/client/v3/sync?filter=" + filter, nullptr, login.json()["access_token"])
                           .json()["rooms"]["join"];
    ASSERT_EQ(rooms.size(), 1u);
    std::vector<std::string> posts;
    // Maps the event id of each root comment to the number of its replies.
    std::map<std::string, int> repliesByRoot;
    int replies = 0;
    // A sync timeline runs from oldest to newest, so the post must come before its comments and a
    // root before its replies. The assertions inside depend on that order.
    for (const Json& event : rooms.begin().value()["timeline"]["events"]) {
        const Json& content = event["content"];
        if (event["type"] == "app.social.post")
            posts.push_back(event["event_id"]);
        if (event["type"] != "app.social.comment")
            continue;
        ASSERT_EQ(posts.size(), 1u) << "a comment before its post";
        EXPECT_EQ(content["post_id"], posts.front());
        // Roots and replies alike relate to the post; a reply names its root separately.
        EXPECT_EQ(content["m.relates_to"]["event_id"], posts.front());
        if (!content.contains("reply_to_comment_id")) {
            // Entering the root with zero makes one without replies show up in the final check.
            repliesByRoot[event["event_id"]] = 0;
            continue;
        }
        const std::string root = content["reply_to_comment_id"];
        // Checked before counting, because the [] below would otherwise add an unknown root
        // silently.
        ASSERT_TRUE(repliesByRoot.contains(root)) << "a reply to no root: " << root;
        EXPECT_EQ(content["m.relates_to"]["m.in_reply_to"]["event_id"], root);
        ++repliesByRoot[root];
        ++replies;
    }
    EXPECT_EQ(posts.size(), 1u);
    // Three roots and seven replies make up the ten comments asked for.
    EXPECT_EQ(repliesByRoot.size(), 3u);
    EXPECT_EQ(replies, 7);
    // Seven replies over three roots with at least two each can only be split as 3, 2 and 2, in
    // some order.
    for (const auto& [root, count] : repliesByRoot)
        EXPECT_GE(count, 2) << root;
}

} // namespace
} // namespace tessaly::devserver::testing
