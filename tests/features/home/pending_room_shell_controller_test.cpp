/*
 * Drives the shell that waits for a room to reach the client, from start() or retry() to the ready
 * signal that carries the room's route. A fake session answers the shell's questions from plain
 * fields that the tests flip while the wait runs. The fixture sets room, session and shortened
 * timings before start(), and its helpers wait on signals instead of sleeping. Together the tests
 * cover the waiting, slow and failed phases, retries, a change of session and a shell deleted in
 * the middle of its wait.
 */
#include "features/home/room_tools/pending_room_shell_controller.h"
#include "tests/support/next_signal.h"
#include "tests/support/span_mark.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace tessaly::features::home {
namespace {

using namespace std::chrono_literals;
using core::PendingOpenPhase;

// A session whose room, timeline and generation the test sets; the shell's
// times are shrunk a hundredfold (2 ms polls, 150 ms slow, 900 ms failed).
struct FakeSession {
    // The closures of session() read these fields at the time of the call, so a test can change
    // them after setSession and the running wait sees the new value.
    int generation = 1;
    bool holdsRoom = false;
    bool timelineOpens = true;
    int timelineCalls = 0;

    // The closures hold a pointer to this object, so it must stay in place and outlive the shell
    // that uses them.
    PendingRoomSession session()
    {
        return {[this] { return generation; }, [this](const QString&) { return holdsRoom; },
                [this](const QString&) {
                    // Counted before the answer is given, so a refused opening counts too.
                    ++timelineCalls;
                    return timelineOpens;
                }};
    }
};

constexpr PendingRoomTimings kTimings{2ms, 150ms, 900ms};

class PendingRoomShellControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The id holds "!", "/" and ":", which must be escaped in the route: they become %21, %2F
        // and %3A.
        shell_.setRoomId(QStringLiteral("!late/room:hs"));
        shell_.setSession(fake_.session());
        shell_.setTimings(kTimings);
    }

    // The room's route was asked for, now or later.
    bool opens()
    {
        // Looks at the spy rather than waiting for a new signal alone, so a ready sent before this
        // call counts as well.
        return testing::waitUntil(&shell_, &PendingRoomShellController::ready, [this] { return !ready_.isEmpty(); });
    }

    bool reaches(PendingOpenPhase phase)
    {
        return testing::waitUntil(&shell_, &PendingRoomShellController::phaseChanged,
                                  [this, phase] { return shell_.phase() == phase; });
    }

    // The order of these three matters. The shell is destroyed before the session its closures
    // point to, and the spy can connect because the shell exists already.
    FakeSession fake_;
    PendingRoomShellController shell_;
    QSignalSpy ready_{&shell_, &PendingRoomShellController::ready};
};

TEST_F(PendingRoomShellControllerTest, ARoomTheClientHoldsOpensBeforeAnyTimerWithItsEncodedRoute)
{
    fake_.holdsRoom = true;
    shell_.start();
    ASSERT_TRUE(opens());
    // Taking the entry out leaves the spy empty, so the last check of this test would catch a
    // second ready.
    EXPECT_EQ(ready_.takeFirst().at(0).toString(), QStringLiteral("/chats/%21late%2Froom%3Ahs"));
    EXPECT_EQ(shell_.phase(), PendingOpenPhase::waiting);
    EXPECT_EQ(shell_.message(), QStringLiteral("Đang chuẩn bị cuộc trò chuyện…"));
    // 200 ms lies past the slow delay of 150 ms and well before the failure at 900 ms.
    QTest::qWait(200);
    EXPECT_EQ(shell_.phase(), PendingOpenPhase::waiting) << "the slow timer was stopped";
    EXPECT_TRUE(ready_.isEmpty());
}

TEST_F(PendingRoomShellControllerTest, ALateRoomShowsTheSlowTextThenOpens)
{
    // No failure while the test looks at the slow text.
    shell_.setTimings({kTimings.poll, kTimings.slow, 10min});
    shell_.start();
    ASSERT_TRUE(reaches(PendingOpenPhase::slow));
    EXPECT_EQ(shell_.message(), QStringLiteral("Đang đồng bộ lần đầu, có thể mất một lúc…"));
    EXPECT_TRUE(ready_.isEmpty());
    fake_.holdsRoom = true;
    ASSERT_TRUE(opens());
    EXPECT_EQ(fake_.timelineCalls, 1);
}

TEST_F(PendingRoomShellControllerTest, ARoomAfterTheFailureStillOpensWithoutAnyAction)
{
    shell_.start();
    ASSERT_TRUE(reaches(PendingOpenPhase::failed));
    EXPECT_TRUE(shell_.failed());
    EXPECT_EQ(shell_.message(), QStringLiteral("Chưa tải xong cuộc trò chuyện."));
    // Nothing but the session changes here: the shell has to go on checking after it has shown the
    // failure.
    fake_.holdsRoom = true;
    EXPECT_TRUE(opens());
}

TEST_F(PendingRoomShellControllerTest, ATimelineThatDoesNotOpenFailsAtOnceAndRetryOpensIt)
{
    fake_.holdsRoom = true;
    fake_.timelineOpens = false;
    // Timers that cannot fire while the test awaits the failure.
    shell_.setTimings({kTimings.poll, 10min, 10min});
    shell_.start();
    ASSERT_TRUE(reaches(PendingOpenPhase::failed)) << "well before the failure timer";
    EXPECT_TRUE(ready_.isEmpty());

    fake_.timelineOpens = true;
    // The failed opening ended the wait, so this starts a new one, and the phase must be back at
    // waiting as soon as the call returns.
    shell_.retry();
    EXPECT_EQ(shell_.phase(), PendingOpenPhase::waiting);
    ASSERT_TRUE(opens());
}

TEST_F(PendingRoomShellControllerTest, RetryRestartsBothTimersFromZero)
{
    shell_.start();
    ASSERT_TRUE(reaches(PendingOpenPhase::failed));
    // Nine tenths of each delay from the retry on, as coarse timers may fire up to 5 % early.
    const testing::SpanMark slowSpan(kTimings.slow * 9 / 10);
    // The marks ask for 810 ms here and 135 ms for the slow text. Both are taken before the retry,
    // so the time between mark and timer is never shorter than the timer's own delay.
    const testing::SpanMark failureSpan(kTimings.failure * 9 / 10);
    shell_.retry();
    EXPECT_EQ(shell_.phase(), PendingOpenPhase::waiting);
    // The two timers fire in the order of their deadlines, however late.
    std::optional<bool> slowAfterItsSpan;
    bool failedAfterItsSpan = false;
    // Declared after the flags the handler writes to, so it goes first at the end of the test and
    // takes the connection with it.
    QObject context;
    QObject::connect(&shell_, &PendingRoomShellController::phaseChanged, &context, [&] {
        if (shell_.phase() == PendingOpenPhase::slow)
            slowAfterItsSpan = slowSpan.passed();
        if (shell_.phase() == PendingOpenPhase::failed)
            failedAfterItsSpan = failureSpan.passed();
    });
    // The retry has put the phase back to waiting, so this waits for a second failure and is not
    // satisfied by the first.
    ASSERT_TRUE(reaches(PendingOpenPhase::failed));
    ASSERT_TRUE(slowAfterItsSpan.has_value()) << "slow came first";
    EXPECT_TRUE(*slowAfterItsSpan) << "the slow timer started again at the retry";
    EXPECT_TRUE(failedAfterItsSpan) << "the failure timer started again at the retry";
}

TEST_F(PendingRoomShellControllerTest, AfterASessionChangeTheWaitNeverOpensButARetryUnderTheNewSessionDoes)
{
    shell_.start();
    // The wait began under generation 1. The room is there from now on, yet the checks must not
    // open it, and the failure is still reached.
    fake_.generation = 2;
    fake_.holdsRoom = true;
    ASSERT_TRUE(reaches(PendingOpenPhase::failed));
    EXPECT_TRUE(ready_.isEmpty()) << "the preparation of the old session yields nothing";
    EXPECT_EQ(fake_.timelineCalls, 0);

    shell_.retry();
    ASSERT_TRUE(opens());
    EXPECT_EQ(ready_.size(), 1);
}

TEST_F(PendingRoomShellControllerTest, ARetryWhileTheWaitRunsJoinsItAndTheRoomOpensOnce)
{
    shell_.start();
    // About ten polls, and still far from the slow delay, so the retry meets a wait that is
    // running.
    QTest::qWait(20);
    shell_.retry();
    fake_.holdsRoom = true;
    ASSERT_TRUE(opens());
    // Leaves time for a second wait, had the retry started one, to open the room again and show up
    // in both counts.
    QTest::qWait(50);
    EXPECT_EQ(ready_.size(), 1);
    EXPECT_EQ(fake_.timelineCalls, 1);
}

TEST(PendingRoomShellLifetimeTest, AShellLeftWhileWaitingEndsItsWaitSilently)
{
    FakeSession fake;
    // On the heap so that the test can delete it in the middle of the wait, while the fake session
    // lives on to count calls.
    auto* shell = new PendingRoomShellController;
    shell->setRoomId(QStringLiteral("!r:hs"));
    shell->setSession(fake.session());
    shell->setTimings(kTimings);
    shell->start();
    QTest::qWait(20);
    delete shell;
    // The room appears after the deletion, so a check that still ran for the old shell would find
    // it and raise timelineCalls.
    fake.holdsRoom = true;
    QTest::qWait(50);
    EXPECT_EQ(fake.timelineCalls, 0) << "the next check saw the shell gone";
}

} // namespace
} // namespace tessaly::features::home
