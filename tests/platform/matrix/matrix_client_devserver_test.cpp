#include "await_value.h"
#include "devserver_client.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/sync_changes.h"
#include "test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using namespace std::chrono_literals;
using tessaly::testing::awaitTask;
using tessaly::testing::awaitValue;

constexpr const char* kPassword = "presence-pw-123456";

TEST(MatrixClientDevserverTest, PresenceSetWhileTheSyncIsStoppedGoesOutWithTheNextSync)
{
    tessaly::testing::TestHomeserver server;
    ASSERT_FALSE(server.url().isEmpty()) << server.error().toStdString();
    const std::string user = tessaly::testing::uniqueLocalpart("presence-user");
    ASSERT_TRUE(tessaly::testing::registerDevserverAccount(server.url(), user, kPassword));
    QTemporaryDir dir;
    auto client = tessaly::testing::loggedInClient(server.url(), dir, user, kPassword, "presence test");
    ASSERT_NE(client->encryption(), nullptr);

    awaitTask(client->abortSync());
    client->setSyncPresence("unavailable");
    client->ensureSyncing();
    ASSERT_TRUE(awaitValue(tessaly::testing::nextValue<SyncChanges>(client.get(), &MatrixClient::synced, 10s)));
    const Json presence = awaitValue(client->api()->presence(*client->userId()));
    EXPECT_EQ(presence.value("presence", ""), "unavailable");
}

} // namespace
} // namespace tessaly::platform::matrix
