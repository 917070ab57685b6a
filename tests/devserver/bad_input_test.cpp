#include "tests/devserver/devserver_fixture.h"

namespace tessaly::devserver::testing {
namespace {

class BadInputTest : public SignedInTest {
protected:
    void SetUp() override
    {
        SignedInTest::SetUp();
        if (!HasFatalFailure())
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

TEST_F(BadInputTest, MisshapenEncryptionUploadsAreRefused)
{
    struct Case {
        QByteArray method;
        std::string target;
        Json body;
        const char* errcode;
    };
    const Json master = {{"user_id", "@an:localhost"}, {"usage", {"master"}}, {"keys", {{"ed25519:m", "m"}}}};
    const Json selfSigning = {{"user_id", "@an:localhost"}, {"usage", {"self_signing"}}, {"keys", {{"ed25519:s", "s"}}}};
    const auto with = [](Json object, const char* field, const Json& value) {
        object[field] = value;
        return object;
    };
    const std::string signing = "/_matrix/client/v3/keys/device_signing/upload";
    const std::string keys = "/_matrix/client/v3/room_keys/keys/" + path("!r:localhost").toStdString() + "/s?version=1";
    const Json key = {{"first_message_index", 0}, {"forwarded_count", 0}, {"is_verified", false}, {"session_data", Json::object()}};
    const Case cases[] = {
        {"POST", signing, {{"master_key", with(master, "user_id", "@binh:localhost")}}, "M_INVALID_PARAM"},
        {"POST", signing, {{"master_key", with(master, "usage", {"self_signing"})}}, "M_INVALID_PARAM"},
        {"POST", signing, {{"master_key", with(master, "usage", "master")}}, "M_BAD_JSON"},
        {"POST", signing, {{"master_key", with(master, "keys", {{"ed25519:m", "other"}})}}, "M_INVALID_PARAM"},
        {"POST", signing, {{"master_key", with(master, "keys", {{"curve25519:m", "m"}})}}, "M_INVALID_PARAM"},
        {"POST", signing, {{"master_key", "m"}}, "M_BAD_JSON"},
        {"POST", signing, {{"self_signing_key", selfSigning}}, "M_INVALID_PARAM"},
        {"POST", signing, {{"master_key", master}, {"self_signing_key", selfSigning}}, "M_INVALID_SIGNATURE"},
        {"POST", signing, Json::object(), "M_MISSING_PARAM"},
        {"POST", "/_matrix/client/v3/keys/signatures/upload", {{"@an:localhost", "x"}}, "M_BAD_JSON"},
        {"POST", "/_matrix/client/v3/keys/signatures/upload", {{"@an:localhost", {{"DEV", 5}}}}, "M_BAD_JSON"},
        {"POST", "/_matrix/client/v3/room_keys/version", {{"auth_data", Json::object()}}, "M_MISSING_PARAM"},
        {"POST", "/_matrix/client/v3/room_keys/version", {{"algorithm", "a"}, {"auth_data", "x"}}, "M_BAD_JSON"},
        {"POST", "/_matrix/client/v3/room_keys/version", {{"algorithm", ""}, {"auth_data", Json::object()}}, "M_INVALID_PARAM"},
        {"PUT", keys, with(key, "is_verified", "no"), "M_BAD_JSON"},
        {"PUT", keys, with(key, "first_message_index", -1), "M_INVALID_PARAM"},
        {"PUT", keys, {{"first_message_index", 0}}, "M_BAD_JSON"},
        {"PUT", "/_matrix/client/v3/room_keys/keys?version=1", {{"rooms", {{"not-a-room", Json::object()}}}}, "M_INVALID_PARAM"},
        {"PUT", "/_matrix/client/v3/room_keys/keys?version=1", {{"rooms", {{"!r:localhost", {{"sessions", 1}}}}}}, "M_BAD_JSON"},
        {"GET", "/_matrix/client/v3/room_keys/keys", nullptr, "M_MISSING_PARAM"},
        {"GET", "/_matrix/client/v3/room_keys/keys/not-a-room?version=1", nullptr, "M_INVALID_PARAM"},
    };
    for (const Case& c : cases) {
        const HttpResult result = call(c.method, QByteArray::fromStdString(c.target), c.body, token_);
        EXPECT_EQ(result.status, 400) << c.target << " " << c.body.dump();
        EXPECT_EQ(result.errcode(), c.errcode) << c.target << " " << c.body.dump();
        EXPECT_FALSE(result.json().value("error", "").empty()) << c.target;
    }
    for (const char* target : {"/_matrix/client/v3/room_keys/version", "/_matrix/client/v3/keys/device_signing/upload"}) {
        const HttpResult result = call("POST", target, master);
        EXPECT_EQ(result.status, 401) << target;
        EXPECT_EQ(result.errcode(), "M_MISSING_TOKEN") << target;
    }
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
