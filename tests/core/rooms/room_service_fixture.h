#pragma once

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/sync_changes.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/core/run_until.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <gtest/gtest.h>

namespace tessaly::core {

using namespace std::chrono_literals;
using testing::awaitTask;
using Json = nlohmann::ordered_json;

// The room service over the process's session, signed in to the devserver.
class RoomServiceDevserverTest : public ::testing::Test {
protected:
    explicit RoomServiceDevserverTest(const QStringList& devserverFlags = {}) : server_(devserverFlags) {}

    void SetUp() override
    {
        if (server_.skipReason())
            GTEST_SKIP() << *server_.skipReason();
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        RoomSessions::install(MatrixService::instance());
        signIn(testing::uniqueLocalpart("an"));
    }
    void TearDown() override
    {
        if (session().isLoggedIn())
            awaitTask(session().logout());
        // Tests report the foreground as they need it; the next one starts where the app does.
        platform::AppLifecycle::instance().forgetForTesting();
    }

    static MatrixService& session() { return MatrixService::instance(); }
    static MatrixRoomService& rooms() { return MatrixRoomService::instance(session()); }
    static platform::matrix::MatrixClient& client() { return session().client(); }

    void signIn(const std::string& localpart)
    {
        awaitTask(session().initialize());
        awaitTask(session().registerAccount(server_.url().toString(), QString::fromStdString(localpart),
                                            QStringLiteral("pw-room-service")));
        ASSERT_TRUE(session().isLoggedIn());
    }

    // A room of the signed-in user, known to its client once a sync brought it.
    QString createRoom(const char* name, bool encrypted = false)
    {
        Json body = {{"name", name}};
        if (encrypted) {
            const Json encryption = {{"type", "m.room.encryption"},
                                     {"state_key", ""},
                                     {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
            body["initial_state"] = Json::array({encryption});
        }
        const std::string id = awaitTask(client().api()->createRoom(body));
        const QString roomId = QString::fromStdString(id);
        EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                       [&] { return rooms().getRoomById(roomId).has_value(); }))
            << name;
        return roomId;
    }

    // Stops the sync loop, so that only the syncs a test plays reach the
    // service, and lets the room lists still due from the earlier ones (and
    // the previews they repair) go out.
    void stopSync()
    {
        awaitTask(client().abortSync());
        EXPECT_TRUE(testing::runUntil([] { return rooms().roomListAtRest(); })) << "the room list never came to rest";
    }

    static platform::matrix::StoredEvent stateEvent(const char* type, const std::string& stateKey)
    {
        platform::matrix::StoredEvent event;
        event.type = type;
        event.stateKey = stateKey;
        event.sender = client().userId().value_or(std::string());
        return event;
    }

    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
};

} // namespace tessaly::core
