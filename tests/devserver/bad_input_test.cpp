#include "tests/devserver/devserver_fixture.h"

namespace tessaly::devserver::testing {
namespace {

class BadInputTest : public DevserverTest {
protected:
    void SetUp() override
    {
        DevserverTest::SetUp();
        if (HasFatalFailure())
            return;
        token_ = registerUser("an");
        roomId_ = createRoom(token_);
    }

    // The same connection must still answer a normal request afterwards.
    void expectStillServing(HttpConnection& connection)
    {
        if (!connection.isOpen())
            return;
        ASSERT_TRUE(connection.sendRaw(HttpConnection::buildRequest("GET", "/_matrix/client/versions", {}, {})));
        const auto next = connection.readResponse();
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->status, 200);
    }

    std::string token_;
    std::string roomId_;
};

TEST_F(BadInputTest, MalformedAndMisshapenBodiesGetMatrixErrors)
{
    struct Case {
        QByteArray method;
        std::string target;
        QByteArray body;
        int status;
        const char* errcode;
    };
    const std::string room = "/_matrix/client/v3/rooms/" + path(roomId_).toStdString();
    const Case cases[] = {
        {"POST", "/_matrix/client/v3/createRoom", "{not json", 400, "M_NOT_JSON"},
        {"POST", "/_matrix/client/v3/createRoom", "[1,2]", 400, "M_BAD_JSON"},
        {"POST", "/_matrix/client/v3/createRoom", R"({"name": 5})", 400, "M_BAD_JSON"},
        {"POST", "/_matrix/client/v3/createRoom", R"({"invite": "@x:localhost"})", 400, "M_BAD_JSON"},
        {"POST", "/_matrix/client/v3/createRoom", R"({"preset": "galaxy"})", 400, "M_INVALID_PARAM"},
        {"POST", "/_matrix/client/v3/login", R"({"type": "m.login.password", "user": "an"})", 400, "M_MISSING_PARAM"},
        {"POST", room + "/invite", R"({"user_id": 42})", 400, "M_BAD_JSON"},
        {"PUT", room + "/send/m.room.message/x1", "\xff\xfe", 400, "M_NOT_JSON"},
        {"PUT", room + "/typing/@an:localhost", R"({"typing": "yes"})", 400, "M_BAD_JSON"},
        {"GET", room + "/messages?dir=sideways", "", 400, "M_INVALID_PARAM"},
        {"GET", "/_matrix/client/v3/sync?since=garbage", "", 400, "M_INVALID_PARAM"},
        {"GET", "/_matrix/client/v3/sync?filter=%7Bbroken", "", 400, "M_NOT_JSON"},
    };
    HttpConnection connection(port_);
    for (const Case& c : cases) {
        ASSERT_TRUE(connection.sendRaw(
            HttpConnection::buildRequest(c.method, QByteArray::fromStdString(c.target), c.body, token_)));
        const auto result = connection.readResponse();
        ASSERT_TRUE(result.has_value()) << c.target;
        EXPECT_EQ(result->status, c.status) << c.target << " " << c.body.toStdString();
        EXPECT_EQ(result->errcode(), c.errcode) << c.target << " " << c.body.toStdString();
    }
    expectStillServing(connection);
}

TEST_F(BadInputTest, UnknownRoomsEventsAndRoutesAreRefused)
{
    struct Case {
        QByteArray method;
        std::string target;
        int status;
        const char* errcode;
    };
    const std::string room = "/_matrix/client/v3/rooms/" + path(roomId_).toStdString();
    const Case cases[] = {
        {"GET", "/_matrix/client/v3/rooms/" + path("!nope:localhost").toStdString() + "/messages", 403, "M_FORBIDDEN"},
        {"POST", "/_matrix/client/v3/join/" + path("!nope:localhost").toStdString(), 404, "M_NOT_FOUND"},
        {"POST", "/_matrix/client/v3/join/" + path("#nowhere:localhost").toStdString(), 404, "M_NOT_FOUND"},
        {"GET", room + "/event/" + path("$missing").toStdString(), 404, "M_NOT_FOUND"},
        {"GET", "/_matrix/client/v3/no/such/endpoint", 404, "M_UNRECOGNIZED"},
        {"DELETE", "/_matrix/client/v3/sync", 405, "M_UNRECOGNIZED"},
        {"GET", "/_matrix/client/v3/profile/" + path("@ghost:localhost").toStdString(), 404, "M_NOT_FOUND"},
    };
    for (const Case& c : cases) {
        const HttpResult result = call(c.method, QByteArray::fromStdString(c.target), nullptr, token_);
        EXPECT_EQ(result.status, c.status) << c.target;
        EXPECT_EQ(result.errcode(), c.errcode) << c.target;
    }
}

TEST_F(BadInputTest, PathTricksInIdsAreRejected)
{
    const char* targets[] = {
        "/_matrix/client/v3/rooms/%2e%2e/state",
        "/_matrix/client/v3/rooms/..%2F..%2Fetc/state",
        "/_matrix/client/v3/rooms/!a%00b:localhost/state",
        "/_matrix/client/v3/rooms/not-a-room-id/state",
        "/_matrix/client/v3/profile/%40%ff%fe%3Alocalhost",
        "/_matrix/media/v3/download/localhost/..%2Fsecret",
        "/_matrix/media/v3/download/localhost/a%5Cb",
    };
    for (const char* target : targets) {
        const HttpResult result = call("GET", target, nullptr, token_);
        EXPECT_EQ(result.status, 400) << target;
        EXPECT_EQ(result.errcode(), "M_INVALID_PARAM") << target;
    }
    EXPECT_EQ(call("GET", "/_matrix/client/versions").status, 200);
}

TEST_F(BadInputTest, OversizedBodyIsRefusedAndTheServerKeepsServing)
{
    HttpConnection connection(port_);
    const QByteArray head = "POST /_matrix/client/v3/createRoom HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer "
                            + QByteArray::fromStdString(token_) + "\r\nContent-Length: 5000000\r\n\r\n";
    ASSERT_TRUE(connection.sendRaw(head));
    const auto result = connection.readResponse();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, 413);
    EXPECT_EQ(result->errcode(), "M_TOO_LARGE");
    EXPECT_EQ(call("GET", "/_matrix/client/v3/account/whoami", nullptr, token_).status, 200);
}

TEST_F(BadInputTest, GarbageRequestLineGetsAnErrorAndOthersStillWork)
{
    HttpConnection connection(port_);
    ASSERT_TRUE(connection.sendRaw("HELLO THERE\r\n\r\n"));
    const auto result = connection.readResponse();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, 400);
    EXPECT_EQ(call("GET", "/_matrix/client/versions").status, 200);
}

} // namespace
} // namespace tessaly::devserver::testing
