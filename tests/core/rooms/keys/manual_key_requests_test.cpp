/*
 * Checks the throttling and the re-emission schedule of ManualKeyRequests without real waiting:
 * the clock is a number the tests raise, and the scheduler stores each task with its delay until a
 * test runs it. A message is first reduced to a throttle key, which is then claimed; requests and
 * room backup retries are claimed apart, and clear forgets both.
 */
#include "core/rooms/keys/manual_key_requests.h"

#include <gtest/gtest.h>
#include <vector>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

const QString kManualRoom = QStringLiteral("!room:localhost");

// A fake clock, and a scheduler that keeps the delayed tasks instead of running them.
class ManualKeyRequestsTest : public ::testing::Test {
protected:
    qint64 nowMs = 1'000'000;
    std::vector<std::chrono::milliseconds> delays;
    std::vector<std::function<void()>> tasks;
    // Declared last, because its two callbacks use the fields above.
    ManualKeyRequests requests{[this] { return nowMs; },
                               [this](std::chrono::milliseconds delay, std::function<void()> task) {
                                   delays.push_back(delay);
                                   tasks.push_back(std::move(task));
                               }};
};

TEST_F(ManualKeyRequestsTest, AKeyIsTheMessagesMegolmSessionElseTheMessageItself)
{
    // Only a non-empty string counts as a session id; an empty one, a number or a missing field
    // gives the event key. The sender_key plays no part.
    const struct {
        Json content;
        QString key;
    } cases[] = {
        {{{"session_id", "S1"}, {"sender_key", "K"}}, QStringLiteral("!room:localhost|S1")},
        {{{"session_id", ""}}, QStringLiteral("event:!room:localhost|$e")},
        {{{"session_id", 7}}, QStringLiteral("event:!room:localhost|$e")},
        {Json::object(), QStringLiteral("event:!room:localhost|$e")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ManualKeyRequests::throttleKey(kManualRoom, QStringLiteral("$e"), c.content), c.key) << c.content.dump();
}

TEST_F(ManualKeyRequestsTest, ASessionIsRequestedAgainOnlyAMinuteAfterItsLastRequestOrAfterAClear)
{
    const QString session = QStringLiteral("!room:localhost|S1");
    const QString event = QStringLiteral("event:!room:localhost|$e");
    const struct {
        qint64 atMs;
        QString key;
        bool clearFirst;
        bool requested;
    } steps[] = {
        {0, session, false, true},
        {59'999, session, false, false}, // alreadyRequested, also for another message of the session
        {59'999, event, false, true},    // another key is counted apart
        {60'000, session, false, true},  // a minute after the first request
        {60'001, session, false, false}, // the minute runs from the last request that went out
        {60'002, session, true, true},   // a key restore forgets the refusals
    };
    // The minute is inclusive: 60,000 ms after the grant at 0 passes, 59,999 does not, and that
    // refusal did not restart the wait. At 60,001 only one millisecond has gone since the last
    // grant.
    const qint64 start = nowMs;
    for (const auto& step : steps) {
        nowMs = start + step.atMs;
        if (step.clearFirst)
            requests.clear();
        EXPECT_EQ(requests.claimRequest(step.key), step.requested) << step.atMs << " " << step.key.toStdString();
    }
}

TEST_F(ManualKeyRequestsTest, TheRoomBackupRetryHasAThrottleOfItsOwn)
{
    EXPECT_TRUE(requests.claimRequest(kManualRoom));
    EXPECT_TRUE(requests.claimRoomBackupRetry(kManualRoom));
    EXPECT_FALSE(requests.claimRoomBackupRetry(kManualRoom));
    nowMs += 60'000;
    EXPECT_TRUE(requests.claimRoomBackupRetry(kManualRoom));
    // No time has passed since the last grant, so only the clear can let the next retry through.
    requests.clear();
    EXPECT_TRUE(requests.claimRoomBackupRetry(kManualRoom));
}

TEST_F(ManualKeyRequestsTest, ARequestIsFollowedBySixReemissionsOverTenSeconds)
{
    int reemitted = 0;
    requests.scheduleReemissions([&] { ++reemitted; });
    // All six are handed over in one call, none by an earlier task, so each delay counts from the
    // request.
    EXPECT_EQ(delays, (std::vector<std::chrono::milliseconds>{300ms, 800ms, 1800ms, 3500ms, 6000ms, 10000ms}));
    EXPECT_EQ(reemitted, 0) << "nothing before its time";
    for (const auto& task : tasks)
        task();
    EXPECT_EQ(reemitted, 6);
}

} // namespace
} // namespace tessaly::core
