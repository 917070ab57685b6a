#include "platform/http/http_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/sync_loop.h"
#include "await_value.h"
#include "stub_http_server.h"

#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using testing::StubHttpServer;
using testing::StubRequest;
using testing::StubResponse;
using tessaly::testing::awaitValue;

// Waits for the loop's next synced signal, or gives up after ten seconds.
QCoro::Task<std::optional<std::string>> nextSynced(SyncLoop* loop)
{
    const auto changes = co_await tessaly::testing::nextValue<SyncChanges>(loop, &SyncLoop::synced);
    if (!changes)
        co_return std::nullopt;
    co_return changes->nextBatch;
}

QString sinceOf(const StubRequest& request)
{
    return QUrlQuery(QUrl::fromEncoded("http://x" + request.target)).queryItemValue("since");
}

TEST(SyncLoopTest, BackoffDoublesUpToThirtySeconds)
{
    const std::pair<int, long long> table[] = {{0, 1000}, {1, 2000}, {2, 4000}, {4, 16000}, {5, 30000}, {12, 30000}};
    for (const auto& [failures, ms] : table)
        EXPECT_EQ(SyncLoop::backoffDelay(failures).count(), ms) << failures;
}

TEST(SyncLoopTest, MalformedSyncIsAnErrorOfThatSyncAndTheLoopResumesFromTheStore)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("account.db").toStdString();
    int served = 0;
    StubHttpServer server([&served](const StubRequest&) -> std::optional<StubResponse> {
        switch (served++) {
        case 0: return StubResponse{200, R"({"next_batch": "s1", "rooms": {"join": [)"};
        case 1: return StubResponse{200, R"({"next_batch": "s1"})"};
        default: return std::nullopt; // a long poll that never ends
        }
    });
    http::HttpClient http;
    MatrixApi api(http, server.url());
    {
        MatrixStore store(path);
        SyncLoop loop(api, store);
        std::vector<SyncLoop::Status> statuses;
        QObject::connect(&loop, &SyncLoop::statusChanged, [&statuses](SyncLoop::Status s) { statuses.push_back(s); });
        QStringList failures;
        QObject::connect(&loop, &SyncLoop::syncFailed, [&failures](const QString& m) { failures << m; });

        loop.start();
        EXPECT_EQ(awaitValue(nextSynced(&loop)), "s1");
        EXPECT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures.value(0).contains("malformed")) << failures.value(0).toStdString();
        EXPECT_EQ(statuses, (std::vector{SyncLoop::Status::Syncing, SyncLoop::Status::Error,
                                         SyncLoop::Status::Syncing}));
        EXPECT_EQ(store.nextBatch(), "s1");
        // The next long poll goes out after the signal.
        QCoro::waitFor(tessaly::testing::nextEmission(&server, &StubHttpServer::requestReceived));
        loop.stop();
        EXPECT_EQ(loop.status(), SyncLoop::Status::Stopped);
    }
    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(sinceOf(server.requests()[1]), "");
    EXPECT_EQ(sinceOf(server.requests()[2]), "s1");

    // A new loop over the same file starts from the saved position.
    MatrixStore store(path);
    SyncLoop loop(api, store);
    loop.start();
    QCoro::waitFor(tessaly::testing::nextEmission(&server, &StubHttpServer::requestReceived));
    ASSERT_EQ(server.requests().size(), 4);
    EXPECT_EQ(sinceOf(server.requests()[3]), "s1");
}

} // namespace
} // namespace tessaly::platform::matrix
