#pragma once

#include "tests/devserver/http_client.h"
#include "tests/support/server_process.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace tessaly::devserver::testing {

// A signed-in device as whoami names it.
struct Client {
    std::string token;
    std::string userId;
    std::string deviceId;
};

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
    Client whoami(const std::string& token);
    // registerUser, then whoami.
    Client signUp(const std::string& localpart) { return whoami(registerUser(localpart)); }
    std::string createRoom(const std::string& token, const Json& request = Json::object());
    std::string sendText(const std::string& token, const std::string& roomId, const std::string& text,
                         const std::string& txnId);

    static QByteArray path(const std::string& text);

    quint16 port_ = 0;

private:
    void startServer();

    std::unique_ptr<tessaly::testing::ServerProcess> server_;
};

// A fixture whose server starts signed up as "an", with that token.
class SignedInTest : public DevserverTest {
protected:
    void SetUp() override
    {
        DevserverTest::SetUp();
        if (!HasFatalFailure())
            token_ = registerUser("an");
    }

    std::string token_;
};

// The same fixture on a database file, for tests across restarts.
template <class Fixture>
class WithDatabase : public Fixture {
protected:
    QStringList extraArguments() const override { return {"--db", dir_.filePath("state.sqlite")}; }

    QTemporaryDir dir_;
};

} // namespace tessaly::devserver::testing
