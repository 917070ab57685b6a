/*
 * Gives a test a room service on a live session: SetUp starts from the test homeserver's address,
 * wires the room sessions into the process-wide service, then registers a fresh account on it.
 * Since that service outlives the test, TearDown ends the session so the next test can register
 * its own.
 */
#pragma once

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "platform/matrix/matrix_client.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::testing {

// The room service over the process's session, signed in to the devserver
// as a new account; signed out again after each test.
class SignedInRoomServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        core::RoomSessions::install(session());
        awaitTask(session().initialize());
        awaitTask(session().registerAccount(server_.url().toString(), QString::fromStdString(uniqueLocalpart("an")),
                                            QStringLiteral("pw-signed-in")));
        ASSERT_TRUE(session().isLoggedIn());
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an ASSERT ended SetUp early, so there may be no
        // session to end.
        if (session().isLoggedIn())
            awaitTask(session().logout());
    }

    static core::MatrixService& session() { return core::MatrixService::instance(); }
    static core::MatrixRoomService& rooms() { return core::MatrixRoomService::instance(session()); }
    static platform::matrix::MatrixClient& client() { return session().client(); }

    // Members go only after TearDown, so the server still answers the logout.
    TestHomeserver server_;
    SessionSandbox sandbox_;
};

} // namespace tessaly::testing
