/*
 * Drives the queue with jobs that the tests start and finish by hand, so the order of starts can
 * be checked step by step. A caller gets the job's value, its exception, or an empty optional when
 * the job was dropped or its generation is no longer current. At most two jobs run at once, and
 * the rest wait, urgent ones ahead of ordinary ones. Starts that follow a freed slot are awaited
 * through a gate, as they may come later through the event loop.
 */
#include "core/utils/keyed_work_queue.h"

#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/span_mark.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tessaly::core {
namespace {

using testing::awaitTask;

// A job that runs until the test releases it.
struct ManualJob {
    int value = 0;
    bool fails = false;
    int starts = 0;
    testing::OnceGate started;
    // May be opened before the job starts; the job then runs straight through, which some tests
    // rely on.
    testing::OnceGate released;

    // The callable holds a pointer to this object, so the object must outlive the run. The
    // captured pointer sits in the callable and not in the coroutine frame, so the callable too
    // must live until the coroutine has finished.
    KeyedWorkQueue::Job<int> job()
    {
        return [this]() -> QCoro::Task<int> {
            ++starts;
            started.open();
            co_await released.opens();
            if (fails)
                throw std::runtime_error("job failed");
            co_return value;
        };
    }
};

class KeyedWorkQueueTest : public ::testing::Test {
protected:
    // Held by pointer so that references from newJob stay valid when the vector grows.
    std::vector<std::unique_ptr<ManualJob>> jobs;
    int generation = 1;
    bool paused = false;
    int pauseChecks = 0;
    // Declared last, so it is destroyed before the jobs and flags that its callbacks and
    // coroutines refer to. The first callback tells whether a generation is current, the second
    // whether new starts are held back.
    KeyedWorkQueue queue{[this](int g) { return g == generation; }, [this] {
                             ++pauseChecks;
                             return paused;
                         }};

    ManualJob& newJob(int value)
    {
        jobs.push_back(std::make_unique<ManualJob>());
        jobs.back()->value = value;
        return *jobs.back();
    }

    // Passes the generation as it stands at the call; raising it afterwards makes this job stale.
    QCoro::Task<std::optional<int>> schedule(const QString& key, ManualJob& job, bool urgent = false)
    {
        return queue.schedule<int>(key, job.job(), generation, urgent);
    }
};

TEST_F(KeyedWorkQueueTest, RunsTwoAtATimeAndStartsTheNextWhenOneEnds)
{
    ManualJob& a = newJob(1);
    ManualJob& b = newJob(2);
    ManualJob& c = newJob(3);
    auto first = schedule(QStringLiteral("a"), a);
    auto second = schedule(QStringLiteral("b"), b);
    auto third = schedule(QStringLiteral("c"), c);
    // The first two start inside schedule itself, before anything is awaited.
    EXPECT_EQ(a.starts, 1);
    EXPECT_EQ(b.starts, 1);
    EXPECT_EQ(c.starts, 0);

    b.released.open();
    EXPECT_EQ(awaitTask(std::move(second)), 2);
    // The end of b frees the slot for c while a is still running.
    ASSERT_TRUE(awaitTask(c.started.opens()));
    a.released.open();
    c.released.open();
    EXPECT_EQ(awaitTask(std::move(first)), 1);
    EXPECT_EQ(awaitTask(std::move(third)), 3);
}

TEST_F(KeyedWorkQueueTest, TheSameKeyInOneGenerationRunsOnceForEveryCaller)
{
    // The second round uses the same key again, so it also shows that a finished job is forgotten
    // and does not answer later calls.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "succeeding");
        ManualJob& once = newJob(7);
        once.fails = fails;
        ManualJob& twin = newJob(8);
        auto first = schedule(QStringLiteral("room"), once);
        // Joins the running job: its own callable is never started, and being urgent changes
        // nothing about that.
        auto joined = schedule(QStringLiteral("room"), twin, true);
        once.released.open();
        if (fails) {
            EXPECT_THROW(awaitTask(std::move(first)), std::runtime_error);
            EXPECT_THROW(awaitTask(std::move(joined)), std::runtime_error);
        } else {
            EXPECT_EQ(awaitTask(std::move(first)), 7);
            EXPECT_EQ(awaitTask(std::move(joined)), 7);
        }
        EXPECT_EQ(once.starts, 1);
        EXPECT_EQ(twin.starts, 0);
    }
}

TEST_F(KeyedWorkQueueTest, TheSameKeyWithAnotherValueTypeIsAnotherJob)
{
    ManualJob& number = newJob(7);
    auto count = schedule(QStringLiteral("room"), number);
    // The value type is part of a job's identity; joining by key alone would hand an int result to
    // a caller expecting a string.
    auto name = queue.schedule<QString>(
        QStringLiteral("room"), []() -> QCoro::Task<QString> { co_return QStringLiteral("bảy"); }, generation);
    number.released.open();
    EXPECT_EQ(awaitTask(std::move(count)), 7);
    EXPECT_EQ(awaitTask(std::move(name)), QStringLiteral("bảy"));
    EXPECT_EQ(number.starts, 1);
}

TEST_F(KeyedWorkQueueTest, TheSameKeyInANewGenerationIsANewJob)
{
    ManualJob& old = newJob(1);
    ManualJob& fresh = newJob(2);
    auto stale = schedule(QStringLiteral("room"), old);
    ++generation;
    // The old job still runs under the same key, yet the new generation neither joins it nor waits
    // for it.
    auto current = schedule(QStringLiteral("room"), fresh);
    EXPECT_EQ(old.starts, 1);
    EXPECT_EQ(fresh.starts, 1);
    fresh.released.open();
    old.released.open();
    EXPECT_EQ(awaitTask(std::move(current)), 2);
    // Its value came too late for its session.
    EXPECT_EQ(awaitTask(std::move(stale)), std::nullopt);
}

TEST_F(KeyedWorkQueueTest, AnUrgentJobOvertakesTheOrdinaryOnes)
{
    ManualJob& runningA = newJob(0);
    // The two running jobs fill both slots, so everything scheduled after them has to wait.
    ManualJob& runningB = newJob(0);
    auto a = schedule(QStringLiteral("run-a"), runningA);
    auto b = schedule(QStringLiteral("run-b"), runningB);
    std::vector<ManualJob*> ordinary;
    std::vector<QCoro::Task<std::optional<int>>> waiting;
    for (int i = 0; i < 10; ++i) {
        ordinary.push_back(&newJob(i));
        waiting.push_back(schedule(QStringLiteral("ordinary-") + QString::number(i), *ordinary.back()));
    }
    ManualJob& urgent = newJob(99);
    auto fast = schedule(QStringLiteral("urgent"), urgent, true);

    // Frees one slot while ten ordinary jobs and the later urgent one are waiting.
    runningA.released.open();
    ASSERT_TRUE(awaitTask(urgent.started.opens()));
    for (const ManualJob* job : ordinary)
        EXPECT_EQ(job->starts, 0);

    urgent.released.open();
    EXPECT_EQ(awaitTask(std::move(fast)), 99);
    // Then the ordinary ones in their order.
    ASSERT_TRUE(awaitTask(ordinary[0]->started.opens()));
    // runningB still holds the other slot, so a single ordinary job can have started.
    EXPECT_EQ(ordinary[1]->starts, 0);
    // Drops the nine ordinary jobs still waiting, so they do not start when the last slots are
    // freed.
    queue.cancelPending();
    runningB.released.open();
    ordinary[0]->released.open();
    awaitTask(std::move(a));
    awaitTask(std::move(b));
}

TEST_F(KeyedWorkQueueTest, JobsOfAnOldGenerationNeverStart)
{
    ManualJob& a = newJob(1);
    ManualJob& b = newJob(2);
    ManualJob& stale = newJob(3);
    auto first = schedule(QStringLiteral("a"), a);
    auto second = schedule(QStringLiteral("b"), b);
    auto dropped = schedule(QStringLiteral("c"), stale);
    ++generation;
    // Freeing a slot makes the queue look at the waiting job, find its generation outdated and
    // answer its caller with no value.
    a.released.open();
    EXPECT_EQ(awaitTask(std::move(dropped)), std::nullopt);
    EXPECT_EQ(stale.starts, 0);
    // This job did run to its end, but its value of 1 belongs to generation 1 while 2 is current,
    // so it is withheld.
    EXPECT_EQ(awaitTask(std::move(first)), std::nullopt);
    b.released.open();
    awaitTask(std::move(second));
}

TEST_F(KeyedWorkQueueTest, APauseHoldsBackNewStartsButNotTheRunningJobs)
{
    ManualJob& running = newJob(1);
    auto first = schedule(QStringLiteral("running"), running);
    // Set after the first job has started, so the pause can affect only what comes next.
    paused = true;
    ManualJob& held = newJob(2);
    auto second = schedule(QStringLiteral("held"), held);
    EXPECT_EQ(held.starts, 0);
    running.released.open();
    EXPECT_EQ(awaitTask(std::move(first)), 1);
    // The freed slot stays empty while paused; a retry takes it afterwards.
    EXPECT_EQ(held.starts, 0);
    paused = false;
    held.released.open();
    // Nobody calls pump here; the queue has to notice the end of the pause through its own retry.
    EXPECT_EQ(awaitTask(std::move(second)), 2);
    EXPECT_EQ(held.starts, 1);
}

TEST(KeyedWorkQueuePauseTest, WhilePausedItLooksAgainEvery250Ms)
{
    // Nine tenths of three delays, as coarse timers may fire up to 5 % early.
    const testing::SpanMark threeDelays(3 * KeyedWorkQueue::kPauseRetryDelay * 9 / 10);
    // Paused for the first three looks.
    int looks = 0;
    bool lastLookAfterThreeDelays = false;
    KeyedWorkQueue queue([](int) { return true; }, [&] {
        // The first look happens during schedule, the next two after one and two delays, and the
        // fourth, after three delays, finds the pause over. With 250 ms each that is 750 ms,
        // against a required 675.
        if (++looks <= 3)
            return true;
        lastLookAfterThreeDelays = threeDelays.passed();
        return false;
    });
    ManualJob held;
    held.value = 4;
    held.released.open();
    auto result = queue.schedule<int>(QStringLiteral("held"), held.job(), 1);
    EXPECT_EQ(held.starts, 0);
    EXPECT_EQ(awaitTask(std::move(result)), 4);
    EXPECT_TRUE(lastLookAfterThreeDelays) << "each look waited for its delay";
    EXPECT_EQ(looks, 4) << "one look per retry, and none once nothing waits";
}

TEST_F(KeyedWorkQueueTest, PumpStartsWaitingJobsAtOnceWhenThePauseHasEnded)
{
    paused = true;
    ManualJob& held = newJob(5);
    auto result = schedule(QStringLiteral("held"), held);
    EXPECT_EQ(held.starts, 0);
    paused = false;
    // The start is checked with no await in between, so pump has to start the job itself and not
    // leave it to the retry timer.
    queue.pump();
    EXPECT_EQ(held.starts, 1);
    held.released.open();
    EXPECT_EQ(awaitTask(std::move(result)), 5);
}

TEST_F(KeyedWorkQueueTest, CancelPendingDropsTheWaitingJobsOnly)
{
    ManualJob& a = newJob(1);
    ManualJob& b = newJob(2);
    ManualJob& c = newJob(3);
    ManualJob& d = newJob(4);
    auto first = schedule(QStringLiteral("a"), a);
    auto second = schedule(QStringLiteral("b"), b);
    // One urgent and one ordinary job wait, so the cancellation is tested on both kinds.
    auto third = schedule(QStringLiteral("c"), c, true);
    auto fourth = schedule(QStringLiteral("d"), d);
    queue.cancelPending();
    // Both callers are answered while a and b still hold their slots; cancelling does not depend
    // on a running job ending.
    EXPECT_EQ(awaitTask(std::move(third)), std::nullopt);
    EXPECT_EQ(awaitTask(std::move(fourth)), std::nullopt);

    // Asked again, the key is a new job.
    ManualJob& again = newJob(30);
    // The cancelled key must not be joined, or this caller would also get no value.
    auto retried = schedule(QStringLiteral("c"), again);
    a.released.open();
    b.released.open();
    EXPECT_EQ(awaitTask(std::move(first)), 1);
    EXPECT_EQ(awaitTask(std::move(second)), 2);
    ASSERT_TRUE(awaitTask(again.started.opens()));
    again.released.open();
    EXPECT_EQ(awaitTask(std::move(retried)), 30);
    EXPECT_EQ(c.starts, 0);
    EXPECT_EQ(d.starts, 0);
}

TEST(KeyedWorkQueueLifetimeTest, AQueueGoneBeforeItsJobLeavesTheCallersWithoutAValue)
{
    ManualJob running;
    running.value = 1;
    ManualJob waiting;
    // Optional, so the tasks can be filled in inside the block and outlive the queue created
    // there.
    std::optional<QCoro::Task<std::optional<int>>> first;
    std::optional<QCoro::Task<std::optional<int>>> second;
    {
        KeyedWorkQueue queue([](int) { return true; });
        first = queue.schedule<int>(QStringLiteral("a"), running.job(), 1);
        // Fills the second slot so that the next job has to wait; its own result is not looked at.
        queue.schedule<int>(QStringLiteral("b"), running.job(), 1);
        second = queue.schedule<int>(QStringLiteral("c"), waiting.job(), 1);
    }
    // Destroying the queue answers the caller of a job that never started, instead of leaving it
    // suspended for good.
    EXPECT_EQ(awaitTask(std::move(*second)), std::nullopt);
    running.released.open();
    // The job finishes with the value 1 after the queue is gone, and its caller still gets an
    // empty optional.
    EXPECT_EQ(awaitTask(std::move(*first)), std::nullopt);
    EXPECT_EQ(waiting.starts, 0);
}

} // namespace
} // namespace tessaly::core

