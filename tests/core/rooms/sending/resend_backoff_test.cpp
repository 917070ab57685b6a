#include "core/rooms/sending/resend_backoff.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::steady_clock::time_point;

TEST(ResendBackoffTest, EachFailureDoublesTheWaitFromTwoSecondsToFiveMinutes)
{
    TimePoint now{};
    ResendBackoff backoff([&now] { return now; });
    const QString txn = QStringLiteral("m1");
    EXPECT_TRUE(backoff.due(txn)) << "a send that never failed goes at once";
    // The wait after each failure in turn: just before it ends the send waits, at its end it goes.
    const std::chrono::milliseconds waits[] = {2s, 4s, 8s, 16s, 32s, 64s, 128s, 256s, 300s, 300s};
    for (const std::chrono::milliseconds wait : waits) {
        backoff.failed(txn);
        now += wait - 1ms;
        EXPECT_FALSE(backoff.due(txn)) << wait.count();
        now += 1ms;
        EXPECT_TRUE(backoff.due(txn)) << wait.count();
    }
}

TEST(ResendBackoffTest, TheUsersRetryOrTheConnectionsReturnStartsOverAndOtherSendsKeepTheirOwnWait)
{
    TimePoint now{};
    ResendBackoff backoff([&now] { return now; });
    const QString first = QStringLiteral("m1");
    const QString second = QStringLiteral("m2");
    for (int i = 0; i < 5; ++i)
        backoff.failed(first);
    backoff.failed(second);
    EXPECT_FALSE(backoff.due(first));
    EXPECT_FALSE(backoff.due(second));
    EXPECT_TRUE(backoff.due(QStringLiteral("m3")));

    backoff.forget(first);
    EXPECT_TRUE(backoff.due(first));
    EXPECT_FALSE(backoff.due(second)) << "forgetting one leaves the other waiting";
    // Its count started over too: the next failure waits the shortest time again.
    backoff.failed(first);
    now += ResendBackoff::kFirstWait;
    EXPECT_TRUE(backoff.due(first));

    backoff.failed(first);
    backoff.failed(second);
    backoff.reset();
    EXPECT_TRUE(backoff.due(first));
    EXPECT_TRUE(backoff.due(second));
}

} // namespace
} // namespace tessaly::core
