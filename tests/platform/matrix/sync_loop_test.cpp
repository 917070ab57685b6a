/*
 * Runs the sync loop against a stub HTTP server and a store in a temporary directory, and checks
 * how it waits, fails and recovers. The stub's handler scripts the answers by counting requests,
 * and returning nullopt leaves a request hanging like a long poll. Tests connect to the loop's
 * signals before starting it, wait for a signal or a request, then compare the "since" of the
 * recorded requests with the position in the store. The two delay tests need neither server nor
 * store.
 */
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_store.h"
#include "platform/storage/sqlite_error.h"
#include "platform/matrix/sync_loop.h"
#include "stub_http_server.h"

#include "core/utils/error_type_name.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using testing::StubHttpServer;
using testing::StubRequest;
using testing::StubResponse;
using tessaly::testing::awaitTask;
using tessaly::core::holdsError;

// Waits for the loop's next synced signal, or gives up after ten seconds.
QCoro::Task<std::optional<std::string>> nextSynced(SyncLoop* loop)
{
    // Giving up yields nullopt, which compares unequal to the expected token, so a silent loop
    // fails the test instead of hanging it.
    const auto changes = co_await tessaly::testing::nextValue<SyncChanges>(loop, &SyncLoop::synced);
    if (!changes)
        co_return std::nullopt;
    co_return changes->nextBatch;
}

QString queryOf(const StubRequest& request, const QString& item)
{
    // The request target is only a path and query, so a placeholder host is put in front to make a
    // whole URL. A missing item reads as an empty string, which is how the tests recognise a
    // request without "since".
    return QUrlQuery(QUrl::fromEncoded("http://x" + request.target)).queryItemValue(item);
}

QString sinceOf(const StubRequest& request)
{
    return queryOf(request, QStringLiteral("since"));
}


TEST(SyncLoopTest, BackoffDoublesUpToThirtySeconds)
{
    // The delay is 1000 ms doubled once per failure: 4 failures give 16000, while 5 would give
    // 32000 and are cut to 30000. The row with 12 shows that the cap holds further on.
    const std::pair<int, long long> table[] = {{0, 1000}, {1, 2000}, {2, 4000}, {4, 16000}, {5, 30000}, {12, 30000}};
    for (const auto& [failures, ms] : table)
        EXPECT_EQ(SyncLoop::backoffDelay(failures).count(), ms) << failures;
}

TEST(SyncLoopTest, TheRetryWaitsLongestAfterARefusalAndShortlyWhileTheServerIsDownOrFailing)
{
    const auto server = [](int status, std::optional<long long> retryAfterMs = std::nullopt) {
        // The object is left open so that the wait can be appended; the closing brace is added
        // when the error is made. With 12000 the body becomes
        // {"errcode":"M_UNKNOWN","retry_after_ms":12000}.
        std::string body = R"({"errcode":"M_UNKNOWN")";
        if (retryAfterMs)
            body += R"(,"retry_after_ms":)" + std::to_string(*retryAfterMs);
        return std::make_exception_ptr(MatrixError::fromResponse(status, QByteArray::fromStdString(body + "}")));
    };
    struct Case {
        const char* name;
        std::exception_ptr error;
        int failures;
        long long ms;
    };
    // The doubling is the same in each group and the cap differs. Three failures would give 8000
    // ms, cut to 5000 for a 500, and five would give 32000, cut to 30000 for a 403. The high
    // failure counts make sure the cap decides, and the rows with a wait of their own show that
    // neither doubling nor cap touches it.
    const Case cases[] = {
        // Another poll soon would be refused alike: back off to 30 s.
        {"forbidden", server(403), 0, 1000},
        {"forbidden, often", server(403), 5, 30000},
        // No answer at all: polled again within 2 s, so the server's return shows at once.
        {"connection refused", std::make_exception_ptr(http::HttpError(http::HttpError::Kind::Network, "refused")), 9,
         2000},
        {"gateway: the server behind it is down", server(502), 9, 2000},
        // Up but failing: doubling to 5 s, not to 30 s.
        {"server error", server(500), 1, 2000},
        {"server error, often", server(500), 3, 5000},
        {"server error, very often", server(500), 9, 5000},
        // A rate limit's own wait is kept whatever the status.
        {"busy with a wait", server(503, 12000), 9, 12000},
        {"rate limited", server(429, 40000), 0, 40000},
    };
    for (const Case& row : cases)
        EXPECT_EQ(SyncLoop::retryDelay(row.error, row.failures).count(), row.ms) << row.name;
}

TEST(SyncLoopTest, MalformedSyncIsAnErrorOfThatSyncAndTheLoopResumesFromTheStore)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("account.db").toStdString();
    // Counts across both loops of this test, so the second loop's request also lands in the
    // default branch and stays open.
    int served = 0;
    StubHttpServer server([&served](const StubRequest&) -> std::optional<StubResponse> {
        switch (served++) {
        // Cut off inside the "join" array. Its next_batch is readable text but must not be taken
        // over, since the answer as a whole cannot be parsed.
        case 0: return StubResponse{200, R"({"next_batch": "s1", "rooms": {"join": [)"};
        case 1: return StubResponse{200, R"({"next_batch": "s1"})"};
        default: return std::nullopt; // a long poll that never ends
        }
    });
    http::HttpClient http;
    MatrixApi api(http, server.url());
    {
        // Store and loop live in this inner block, so the file is closed before the second store
        // opens it and only what was written to disk carries over.
        MatrixStore store(path);
        SyncLoop loop(api, store);
        std::vector<SyncLoop::Status> statuses;
        // Connected before start(), otherwise the first Syncing status would be missed.
        QObject::connect(&loop, &SyncLoop::statusChanged, [&statuses](SyncLoop::Status s) { statuses.push_back(s); });
        QStringList failures;
        QObject::connect(&loop, &SyncLoop::syncFailed, [&failures](const QString& m) { failures << m; });

        loop.start();
        // The first synced signal belongs to the second answer, so this wait spans the failure and
        // the retry delay.
        EXPECT_EQ(awaitTask(nextSynced(&loop)), "s1");
        EXPECT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures.value(0).contains("malformed")) << failures.value(0).toStdString();
        // Error lies between two Syncing entries: the loop recovers by itself, without another
        // start().
        EXPECT_EQ(statuses, (std::vector{SyncLoop::Status::Syncing, SyncLoop::Status::Error,
                                         SyncLoop::Status::Syncing}));
        EXPECT_EQ(store.nextBatch(), "s1");
        // The next long poll goes out after the signal.
        QCoro::waitFor(tessaly::testing::nextEmission(&server, &StubHttpServer::requestReceived));
        loop.stop();
        EXPECT_EQ(loop.status(), SyncLoop::Status::Stopped);
    }
    // Asserted so that the indexing below stays in range.
    ASSERT_EQ(server.requests().size(), 3);
    // The retry has no position, because the malformed answer stored none.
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

TEST(SyncLoopTest, AnEventNestedTooDeepIsDroppedAndTheRestOfTheSyncIsKept)
{
    // The brackets are balanced, so this is well-formed JSON and its depth of 100000 arrays is the
    // only thing wrong with it.
    const std::string deep = R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // A null stateKey leaves the field out, while an empty string writes "state_key":"". The two
    // must stay apart, since an empty state key is valid and marks a state event.
    const auto event = [](const std::string& id, const std::string& type, const std::string& content,
                          const char* stateKey = nullptr) {
        return R"({"event_id":")" + id + R"(","type":")" + type + R"(","sender":"@bob:example.org",)"
               + R"("origin_server_ts":1,)" + (stateKey ? R"("state_key":")" + std::string(stateKey) + "\"," : "")
               + R"("content":)" + content + "}";
    };
    // Puts one too deep entry beside a normal one in the room state, the timeline, both kinds of
    // account data and the to-device messages. In the timeline it sits between two good events, so
    // stopping at the bad one would lose $b.
    const std::string answer =
        R"({"next_batch":"s1","rooms":{"join":{"!room:example.org":{)"
        R"("state":{"events":[)" + event("$name", "m.room.name", R"({"name":"Lobby"})", "") + ","
        + event("$deepState", "m.room.topic", deep, "") + "]},"
        R"("timeline":{"events":[)" + event("$a", "m.room.message", R"({"body":"a"})") + ","
        + event("$deep", "m.room.message", deep) + "," + event("$b", "m.room.message", R"({"body":"b"})") + "]},"
        R"("account_data":{"events":[{"type":"m.deep","content":)" + deep + R"(},{"type":"m.tag","content":{}}]}}}},)"
        R"("account_data":{"events":[{"type":"m.deep","content":)" + deep + R"(},{"type":"m.direct","content":{}}]},)"
        R"("to_device":{"events":[{"type":"m.deep","sender":"@bob:example.org","content":)" + deep
        + R"(},{"type":"m.dummy","sender":"@bob:example.org","content":{}}]}})";
    // The counter belongs to the lambda itself, which therefore has to be mutable; the answer is
    // captured by reference and must outlive the server.
    StubHttpServer server([&answer, served = 0](const StubRequest&) mutable -> std::optional<StubResponse> {
        if (served++ == 0)
            return StubResponse{200, QByteArray::fromStdString(answer)};
        return std::nullopt;
    });
    QTemporaryDir dir;
    const std::string path = dir.filePath("account.db").toStdString();
    http::HttpClient http;
    MatrixApi api(http, server.url());
    MatrixStore store(path);
    SyncLoop loop(api, store);
    loop.start();
    const std::optional<SyncChanges> changes =
        awaitTask(tessaly::testing::nextValue<SyncChanges>(&loop, &SyncLoop::synced));
    ASSERT_TRUE(changes.has_value());
    ASSERT_EQ(changes->rooms.size(), 1u);
    // Refers into changes, which has to stay alive for the checks below.
    const RoomChanges& room = changes->rooms[0];

    const auto ids = [](const std::vector<StoredEvent>& events) {
        std::vector<std::string> out;
        for (const StoredEvent& e : events)
            out.push_back(e.eventId);
        return out;
    };
    // Serves lists whose entries have a type member as well as those made of key and value pairs.
    // The requires test is settled per entry type at compile time, so the branch that would not
    // compile is dropped.
    const auto types = [](const auto& entries) {
        std::vector<std::string> out;
        for (const auto& entry : entries) {
            if constexpr (requires { entry.type; })
                out.push_back(entry.type);
            else
                out.push_back(entry.first);
        }
        return out;
    };
    using Ids = std::vector<std::string>;
    // The timeline is checked in the signal and again in the store, as an event could be dropped
    // from one and kept in the other.
    const struct {
        const char* where;
        Ids kept;
        Ids expected;
    } cases[] = {
        {"room state", ids(room.state), {"$name"}},
        {"timeline", ids(room.timeline), {"$a", "$b"}},
        {"stored timeline", ids(store.timeline("!room:example.org", 10)), {"$a", "$b"}},
        {"room account data", types(room.accountData), {"m.tag"}},
        {"account data", types(changes->accountData), {"m.direct"}},
        {"to-device", types(changes->toDevice), {"m.dummy"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kept, c.expected) << c.where;
    // The position moves on despite the dropped entries; otherwise the same answer would be
    // fetched again and again.
    EXPECT_EQ(store.nextBatch(), "s1");
    // The loop polls on from the new position.
    ASSERT_TRUE(tessaly::testing::waitUntil(&server, &StubHttpServer::requestReceived,
                                            [&server] { return server.requests().size() == 2; }));
    EXPECT_EQ(sinceOf(server.requests()[1]), "s1");
    loop.stop();
}

TEST(SyncLoopTest, AnswersTheStoreRefusesAreAnnouncedAndStoredInOrderOnceItTakesWritesAgain)
{
    const auto answer = [](const char* next, const char* eventId) {
        return QByteArray(R"({"next_batch":")") + next + R"(","rooms":{"join":{"!room:example.org":{)"
               + R"("timeline":{"events":[{"event_id":")" + eventId + R"(","type":"m.room.message",)"
               + R"("sender":"@bob:example.org","origin_server_ts":1,"content":{"body":"hi"}}]}}}}})";
    };
    // The third answer has no rooms, so any event found in the store at the end must come from the
    // first two.
    const QByteArray answers[] = {answer("s1", "$a"), answer("s2", "$b"), R"({"next_batch":"s3"})"};
    int served = 0;
    StubHttpServer server([&](const StubRequest&) -> std::optional<StubResponse> {
        if (served >= 3)
            return std::nullopt;
        return StubResponse{200, answers[served++]};
    });
    QTemporaryDir dir;
    const std::string path = dir.filePath("account.db").toStdString();
    http::HttpClient http;
    MatrixApi api(http, server.url());
    // Opened before the lock is taken, so that the store can set up its file.
    MatrixStore store(path);
    // Another connection holds the write lock, so every write of the store fails.
    std::optional<SqliteDatabase> locker(std::in_place, path);
    // IMMEDIATE takes the write lock at once instead of at the first write. The locker is an
    // optional so that it can be dropped mid-test, which closes the connection and ends its
    // transaction.
    locker->exec("BEGIN IMMEDIATE");

    SyncLoop loop(api, store);
    std::vector<std::string> announced;
    std::vector<std::optional<std::string>> storedWhenAnnounced;
    QObject::connect(&loop, &SyncLoop::synced, [&](const SyncChanges& changes) {
        announced.push_back(changes.nextBatch);
        // Reads the position at the moment of the signal; reading afterwards would show only the
        // final "s3".
        storedWhenAnnounced.push_back(store.nextBatch());
    });
    int storeFailures = 0;
    QObject::connect(&loop, &SyncLoop::syncFailed, [&](const QString&, const std::exception_ptr& error) {
        // The bool adds 0 or 1, so failures of another kind are not counted. The second one frees
        // the lock: s1 and s2 are refused, and the write for s3 is the first that can succeed.
        storeFailures += holdsError<SqliteError>(error);
        if (storeFailures == 2)
            locker.reset();
    });
    loop.start();
    ASSERT_TRUE(tessaly::testing::waitUntil(&loop, &SyncLoop::synced, [&] { return announced.size() == 3; }));
    EXPECT_EQ(announced, (std::vector<std::string>{"s1", "s2", "s3"})) << "each answer is announced once";
    // While s1 and s2 are announced the store still has no position. It then goes straight to
    // "s3", in step with the held-back answers being written.
    EXPECT_EQ(storedWhenAnnounced, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt, "s3"}))
        << "the stored position moves only with what was stored";
    EXPECT_EQ(storeFailures, 2);
    std::vector<std::string> stored;
    for (const StoredEvent& event : store.timeline("!room:example.org", 10))
        stored.push_back(event.eventId);
    // Both events came in refused answers, so the loop must have held on to those and written them
    // in their order.
    EXPECT_EQ(stored, (std::vector<std::string>{"$a", "$b"}));
    ASSERT_GE(server.requests().size(), 3);
    // "since" follows the last answer received and not the store, which had no position at this
    // point.
    EXPECT_EQ(sinceOf(server.requests()[1]), "s1") << "polling goes on after an answer kept unstored";
    EXPECT_EQ(sinceOf(server.requests()[2]), "s2");
    loop.stop();
}

TEST(SyncLoopTest, APollUnansweredPastItsMarginFailsAndTheRetryAsksForNoWait)
{
    int served = 0;
    StubHttpServer server([&served](const StubRequest&) -> std::optional<StubResponse> {
        if (served++ == 0)
            return StubResponse{200, R"({"next_batch":"s1"})"};
        return std::nullopt; // a server that stopped answering
    });
    QTemporaryDir dir;
    http::HttpClient http;
    MatrixApi api(http, server.url());
    MatrixStore store(dir.filePath("account.db").toStdString());
    SyncLoop loop(api, store);
    // The server is asked to hold a poll for 200 ms and the margin allows 300 ms more, so a silent
    // server fails the poll after roughly half a second.
    loop.setPollTimeout(std::chrono::milliseconds(200));
    loop.setPollMargin(std::chrono::milliseconds(300));
    QElapsedTimer clock;
    std::vector<qint64> timedOutAt;
    QObject::connect(&loop, &SyncLoop::syncFailed, [&](const QString&, const std::exception_ptr& error) {
        // Only transport errors are noted, so a failure of another kind cannot pass for the
        // time-out.
        if (holdsError<http::HttpError>(error))
            timedOutAt.push_back(clock.elapsed());
    });
    // Started before the loop, so the time noted also includes the first, answered poll and can
    // only overstate the wait.
    clock.start();
    loop.start();
    // The first request is answered, the second runs into its margin and the third is the retry,
    // so three are needed before the checks.
    ASSERT_TRUE(tessaly::testing::waitUntil(&server, &StubHttpServer::requestReceived,
                                            [&server] { return server.requests().size() >= 3; }));
    ASSERT_FALSE(timedOutAt.empty());
    EXPECT_LT(timedOutAt.front(), http::HttpClient::defaultTimeout.count())
        << "the poll failed by its margin, not by the transport's own time-out";
    EXPECT_EQ(queryOf(server.requests()[1], QStringLiteral("timeout")), "200");
    // With no wait asked for, a server that is back answers at once, and the loop learns of it
    // without sitting through another long poll.
    EXPECT_EQ(queryOf(server.requests()[2], QStringLiteral("timeout")), "0");
    // The failed poll leaves the position alone, so nothing after s1 is skipped.
    EXPECT_EQ(sinceOf(server.requests()[2]), "s1");
    loop.stop();
}

} // namespace
} // namespace tessaly::platform::matrix
