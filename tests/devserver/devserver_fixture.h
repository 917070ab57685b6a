#pragma once

#include "tests/devserver/http_client.h"
#include "tests/support/server_process.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tessaly::devserver::testing {

// Runs a fresh devserver process on a free port for each test.
class DevserverTest : public ::testing::Test {
protected:
    void SetUp() override { startServer(); }
    // Stops the server (SIGTERM) and starts a new one with the same flags.
    void restartServer();
    // Extra command-line flags for a fixture.
    virtual QStringList extraArguments() const { return {}; }

    // One request on its own connection.
    HttpResult call(const QByteArray& method, const QByteArray& target, const Json& body = nullptr,
                    const std::string& token = {});
    // Registers through the dummy stage and returns the access token.
    std::string registerUser(const std::string& localpart, const std::string& password = "secret-pass");
    std::string createRoom(const std::string& token, const Json& request = Json::object());
    std::string sendText(const std::string& token, const std::string& roomId, const std::string& text,
                         const std::string& txnId);

    static QByteArray path(const std::string& text);

    quint16 port_ = 0;

private:
    void startServer();

    std::unique_ptr<tessaly::testing::ServerProcess> server_;
};

} // namespace tessaly::devserver::testing
