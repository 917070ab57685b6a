/*
 * Checks the dev server's sliding sync endpoint over HTTP: the order and paging of the room list,
 * the refusal of malformed or unauthenticated requests, and the answer when the server runs
 * without the feature. The requests share one builder for a single list named "main".
 */
#include "tests/devserver/devserver_fixture.h"

namespace tessaly::devserver::testing {
namespace {

const QByteArray kSlidingSync = "/_matrix/client/unstable/org.matrix.simplified_msc3575/sync";

Json page(int first, int last)
{
    // Both ends of the range are inclusive: page(0, 1) asks for two rooms.
    return {{"lists", {{"main", {{"ranges", {{first, last}}}, {"timeline_limit", 1}}}}}};
}

TEST_F(SignedInTest, SlidingSyncPagesTheUsersRoomsNewestActivityFirst)
{
    const std::string binh = registerUser("binh");
    const std::string quiet = createRoom(token_, {{"name", "Yên tĩnh"}});
    const std::string busy = createRoom(token_, {{"name", "Sôi nổi"}, {"preset", "public_chat"}});
    const std::string invited = createRoom(binh, {{"invite", {whoami(token_).userId}}});
    createRoom(binh);
    ASSERT_EQ(call("POST", "/_matrix/client/v3/join/" + path(busy), Json::object(), binh).status, 200);
    // This message comes after every room was created, which lifts "busy" above the later
    // "invited"; "quiet" stays last.
    sendText(binh, busy, "chào", "t1");

    const HttpResult first = call("POST", kSlidingSync, page(0, 1), token_);
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    const Json body = first.json();
    EXPECT_FALSE(body.value("pos", "").empty());
    const Json& main = body["lists"]["main"];
    EXPECT_EQ(main["count"], 3) << "joined and invited rooms, not the stranger's";
    EXPECT_EQ(main["ops"][0]["op"], "SYNC");
    // An invitation takes a place in the list like a joined room.
    EXPECT_EQ(main["ops"][0]["room_ids"], Json::array({busy, invited}));
    EXPECT_EQ(body["rooms"][busy]["name"], "Sôi nổi");
    // The one unread event is the text binh sent above.
    EXPECT_EQ(body["rooms"][busy]["notification_count"], 1);
    EXPECT_FALSE(body["rooms"][invited].contains("name"));

    // Continues from the position the first answer returned. Of the three rooms only index 2 is
    // left, so a range up to 49 yields just "quiet".
    const Json rest = call("POST", kSlidingSync + "?pos=" + QByteArray::fromStdString(body["pos"]), page(2, 49), token_).json();
    EXPECT_EQ(rest["lists"]["main"]["ops"][0]["room_ids"], Json::array({quiet}));

    struct Case {
        const char* name;
        Json request;
        std::string token;
        int status;
        std::string errcode;
    };
    const Case cases[] = {
        {"no ranges", Json{{"lists", {{"main", Json::object()}}}}, token_, 400, "M_BAD_JSON"},
        {"backwards range", page(5, 2), token_, 400, "M_INVALID_PARAM"},
        {"no token", page(0, 1), "", 401, "M_MISSING_TOKEN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty token stands for a request without credentials, which must give 401 rather than
        // a complaint about the body.
        const HttpResult answer = call("POST", kSlidingSync, c.request, c.token);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.errcode(), c.errcode);
    }
}

class WithoutSlidingSyncTest : public SignedInTest {
protected:
    // Passed to the server on start, so the switch needs a fixture of its own.
    QStringList extraArguments() const override { return {"--no-sliding-sync"}; }
};

TEST_F(WithoutSlidingSyncTest, SlidingSyncIsUnrecognized)
{
    const HttpResult answer = call("POST", kSlidingSync, page(0, 49), token_);
    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.errcode(), "M_UNRECOGNIZED");
}

} // namespace
} // namespace tessaly::devserver::testing
