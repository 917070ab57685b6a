#include "tests/devserver/devserver_fixture.h"

#include <QUrl>

namespace tessaly::devserver::testing {

void DevserverTest::restartServer()
{
    server_.reset();
    startServer();
}

void DevserverTest::startServer()
{
    const QString program = QStringLiteral(TESSALY_DEVSERVER_BINARY);
    server_ = std::make_unique<tessaly::testing::ServerProcess>(
        program, QStringList{"--port", "0", "--deterministic"} + extraArguments());
    const QByteArray line = server_->firstLine();
    const QByteArray prefix = "devserver listening on http://127.0.0.1:";
    ASSERT_TRUE(line.startsWith(prefix)) << "first line: '" << line.toStdString() << "' from " << program.toStdString();
    port_ = static_cast<quint16>(line.mid(prefix.size()).toUInt());
    ASSERT_NE(port_, 0);
}

HttpResult DevserverTest::call(const QByteArray& method, const QByteArray& target, const Json& body,
                               const std::string& token)
{
    HttpConnection connection(port_);
    const QByteArray payload = body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump());
    EXPECT_TRUE(connection.sendRaw(HttpConnection::buildRequest(method, target, payload, token)));
    auto result = connection.readResponse();
    EXPECT_TRUE(result.has_value()) << method.toStdString() << " " << target.toStdString();
    return result.value_or(HttpResult{});
}

std::string DevserverTest::registerUser(const std::string& localpart, const std::string& password)
{
    const HttpResult challenge = call("POST", "/_matrix/client/v3/register", {{"username", localpart}, {"password", password}});
    EXPECT_EQ(challenge.status, 401);
    const std::string session = challenge.json().value("session", "");
    const HttpResult done = call("POST", "/_matrix/client/v3/register",
                                 {{"username", localpart},
                                  {"password", password},
                                  {"auth", {{"type", "m.login.dummy"}, {"session", session}}}});
    EXPECT_EQ(done.status, 200) << done.body.toStdString();
    return done.json().value("access_token", "");
}

Client DevserverTest::whoami(const std::string& token)
{
    const Json me = call("GET", "/_matrix/client/v3/account/whoami", nullptr, token).json();
    return {token, me.value("user_id", ""), me.value("device_id", "")};
}

std::string DevserverTest::createRoom(const std::string& token, const Json& request)
{
    const HttpResult result = call("POST", "/_matrix/client/v3/createRoom", request, token);
    EXPECT_EQ(result.status, 200) << result.body.toStdString();
    return result.json().value("room_id", "");
}

std::string DevserverTest::sendText(const std::string& token, const std::string& roomId, const std::string& text,
                                    const std::string& txnId)
{
    const HttpResult result = call("PUT", "/_matrix/client/v3/rooms/" + path(roomId) + "/send/m.room.message/" + path(txnId),
                                   {{"msgtype", "m.text"}, {"body", text}}, token);
    EXPECT_EQ(result.status, 200) << result.body.toStdString();
    return result.json().value("event_id", "");
}

QByteArray DevserverTest::path(const std::string& text)
{
    return QUrl::toPercentEncoding(QString::fromStdString(text));
}

} // namespace tessaly::devserver::testing
