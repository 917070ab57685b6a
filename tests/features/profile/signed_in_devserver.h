/*
 * Starts a devserver for each test, registers an account there through the process-wide Matrix
 * session and logs out again afterwards. SetUp takes the server's address from its first output
 * line, so that line has to be read before the account is registered.
 */
#pragma once

#include "core/matrix/matrix_service.h"
#include "core/rooms/room_sessions.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/support/await_task.h"
#include "tests/support/server_process.h"

#include <gtest/gtest.h>
#include <optional>

namespace tessaly::features::profile {

// The process's session registered on a devserver of its own, which the
// test can stop.
class SignedInDevserver : public ::testing::Test {
protected:
    SignedInDevserver(QString localpart, QString password)
        : localpart_(std::move(localpart)), password_(std::move(password))
    {
    }

    void SetUp() override
    {
        // Port 0 lets the system pick a free one, so test processes running side by side do not
        // collide.
        server_.emplace(QStringLiteral(TESSALY_DEVSERVER_PATH), QStringList{QStringLiteral("--port"), QStringLiteral("0")});
        const QString line = QString::fromUtf8(server_->firstLine());
        const QString prefix = QStringLiteral("devserver listening on ");
        // Stops SetUp if the server announced something else, since the rest of this line is used
        // as its address.
        ASSERT_TRUE(line.startsWith(prefix)) << line.toStdString();
        url_ = line.mid(prefix.size()).trimmed();
        core::RoomSessions::install(session());
        tessaly::testing::awaitTask(session().initialize());
        tessaly::testing::awaitTask(session().registerAccount(url_, localpart_, password_));
        ASSERT_TRUE(session().isLoggedIn());
    }
    void TearDown() override
    {
        // Runs after a failed SetUp as well, so both conditions are needed. After stopServer()
        // there is nobody to answer a logout, and none is sent.
        if (server_ && session().isLoggedIn())
            tessaly::testing::awaitTask(session().logout());
    }

    static core::MatrixService& session() { return core::MatrixService::instance(); }
    void stopServer() { server_.reset(); }

    tessaly::testing::SessionSandbox sandbox_;
    // Optional so that it can be started in SetUp and stopped in the middle of a test.
    std::optional<tessaly::testing::ServerProcess> server_;
    QString url_;

private:
    QString localpart_;
    QString password_;
};

} // namespace tessaly::features::profile
