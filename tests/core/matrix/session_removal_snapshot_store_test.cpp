/*
 * Checks that the result of a device list load is accepted only while it is still the newest load
 * and its client is the same object and still signed in. Each load takes a ticket from begin, and
 * publish or isCurrent later compares that ticket with the client given.
 */
#include "core/matrix/session_removal_snapshot_store.h"
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_store.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using platform::matrix::ClientSession;
using platform::matrix::MatrixClient;

// Builds a client on an in-memory database and signs it in from a ready session. Its homeserver is
// a local port where no server is expected to answer, which the sign-out further down relies on to
// fail.
std::unique_ptr<MatrixClient> signedIn(const std::string& userId, const std::string& deviceId)
{
    platform::matrix::ClientOptions options;
    options.database = std::make_shared<platform::matrix::MatrixStore>(":memory:");
    options.http = std::make_shared<platform::http::HttpClient>();
    auto client = std::make_unique<MatrixClient>(std::move(options));
    ClientSession session{"token", userId, deviceId, "Tessaly Windows", QUrl("http://127.0.0.1:9"), {}, {}};
    testing::awaitTask(client->init(session));
    return client;
}

TEST(SessionRemovalSnapshotStoreTest, OnlyTheLatestLoadForTheSameSessionIsShown)
{
    auto client = signedIn("@an:hs1", "DEV1");
    SessionRemovalSnapshotStore<QString> store;

    const auto first = store.begin(*client);
    // A second begin outdates the first ticket even for the same client, so a slow first answer
    // cannot overwrite the newer one.
    const auto second = store.begin(*client);
    EXPECT_FALSE(store.publish(first, *client, {QStringLiteral("stale")}));
    EXPECT_FALSE(store.snapshot().has_value());
    EXPECT_TRUE(store.publish(second, *client, {QStringLiteral("DEV1"), QStringLiteral("DEV2")}));
    EXPECT_TRUE(store.isCurrent(second, *client));
    EXPECT_FALSE(store.isCurrent(first, *client));

    // Another client object, even for the same user and device, makes the load stale.
    auto other = signedIn("@an:hs1", "DEV1");
    EXPECT_FALSE(store.isCurrent(second, *other));
    EXPECT_FALSE(store.publish(second, *other, {}));

    // So does a client that signed out meanwhile, even when the server could not be told.
    auto third = store.begin(*client);
    // The request throws, yet the client drops its login, and that alone makes the third ticket
    // stale.
    EXPECT_THROW(testing::awaitTask(client->logout()), std::exception);
    EXPECT_FALSE(client->isLogged());
    EXPECT_FALSE(store.publish(third, *client, {}));
}

} // namespace
} // namespace tessaly::core
