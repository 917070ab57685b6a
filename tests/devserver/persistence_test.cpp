#include "tests/devserver/devserver_fixture.h"

namespace tessaly::devserver::testing {
namespace {

using PersistenceTest = WithDatabase<DevserverTest>;

TEST_F(PersistenceTest, AccountsRoomsAndMediaSurviveARestart)
{
    const std::string token = registerUser("an", "an-pass");
    const std::string roomId = createRoom(token, {{"name", "Phòng Kinh doanh"}});
    const std::string eventId = sendText(token, roomId, "lưu lại", "p1");
    HttpConnection upload(port_);
    ASSERT_TRUE(upload.sendRaw(HttpConnection::buildRequest("POST", "/_matrix/media/v3/upload", "bytes", token, "text/plain")));
    const auto uploaded = upload.readResponse();
    ASSERT_TRUE(uploaded.has_value());
    const std::string uri = uploaded->json().value("content_uri", "");
    ASSERT_FALSE(uri.empty());

    restartServer();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(call("GET", "/_matrix/client/v3/account/whoami", nullptr, token).status, 200);
    EXPECT_EQ(call("POST", "/_matrix/client/v3/login", {{"type", "m.login.password"}, {"user", "an"}, {"password", "an-pass"}}).status,
              200);
    const Json event = call("GET", "/_matrix/client/v3/rooms/" + path(roomId) + "/event/" + path(eventId), nullptr, token).json();
    EXPECT_EQ(event["content"]["body"], "lưu lại");
    EXPECT_EQ(sendText(token, roomId, "lưu lại", "p1"), eventId) << "transactions are remembered too";
    EXPECT_NE(sendText(token, roomId, "mới", "p2"), eventId);
    const HttpResult media = call("GET", "/_matrix/media/v3/download/localhost/" + QByteArray::fromStdString(uri.substr(16)));
    EXPECT_EQ(media.body, "bytes");
}

} // namespace
} // namespace tessaly::devserver::testing
