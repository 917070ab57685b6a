/*
 * Exercises the limiter that lets four backup downloads run at once and queues the rest, using
 * downloads that start and end under the test's control. A test sends downloads through the
 * limiter, ends them or moves the manual clock on, and checks who was let in and how many slots
 * are held. Two deadlines are covered: one for waiting in the queue, one for holding a slot.
 * Downloads have to be finished by the test, as their coroutines use the Downloads object after
 * being started.
 */
#include "core/matrix/backup_request_limiter.h"

#include "manual_guard_clock.h"
#include "platform/http/http_error.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <gtest/gtest.h>
#include <vector>

namespace tessaly::core {
namespace {

using platform::http::HttpError;
using platform::http::HttpResponse;
using tessaly::testing::awaitTask;
using tessaly::testing::ManualGuardClock;
using tessaly::testing::nextEmission;
using tessaly::testing::OnceGate;
using namespace std::chrono_literals;

// Downloads that start when the limiter lets them and end when the test says.
class Downloads {
public:
    explicit Downloads(int count)
    {
        // Gates and flags share the download's number as their index. The gates are held by
        // pointer, so their addresses stay the same while the vectors grow.
        for (int i = 0; i < count; ++i) {
            started_.push_back(std::make_unique<OnceGate>());
            finish_.push_back(std::make_unique<OnceGate>());
            hasStarted_.push_back(false);
        }
    }

    // Nothing runs here; the download begins when the limiter calls the returned function. The
    // lambda is no coroutine itself, so the running download does not depend on the lambda's
    // captures staying alive.
    BackupRequestLimiter::Dispatch dispatch(int index, bool fails = false)
    {
        return [this, index, fails] { return run(index, fails); };
    }

    bool hasStarted(int index) const { return hasStarted_[index]; }
    void finish(int index) { finish_[index]->open(); }

    // Waits for the download to be let through.
    bool awaitStart(int index)
    {
        // The flag is looked at first because a download that has already started will not signal
        // again, and once more after the wait, in case the start was not seen as a signal.
        return hasStarted_[index]
            || awaitTask(nextEmission(started_[index].get(), &OnceGate::opened)) || hasStarted_[index];
    }

private:
    QCoro::Task<HttpResponse> run(int index, bool fails)
    {
        // Set before the gate opens, so whoever the signal wakes already finds the flag true.
        hasStarted_[index] = true;
        started_[index]->open();
        // Waits for the next signal, so finish() has an effect only once the download has reached
        // this point. Tests therefore finish a download after it has started.
        co_await qCoro(finish_[index].get(), &OnceGate::opened);
        if (fails)
            throw HttpError(HttpError::Kind::Network, "Connection reset");
        HttpResponse response;
        response.status = 200;
        // The body is the download's own number, which lets a test see that each answer reached
        // the right caller.
        response.body = QByteArray::number(index);
        co_return response;
    }

    std::vector<std::unique_ptr<OnceGate>> started_;
    std::vector<std::unique_ptr<OnceGate>> finish_;
    std::vector<bool> hasStarted_;
};

// The limiter on a clock the test moves on, and the downloads sent through it.
class BackupRequestLimiterTest : public ::testing::Test {
protected:
    // Sends downloads [from, to); the one numbered `failing` fails when finished.
    void send(Downloads& downloads, int from, int to, int failing = -1)
    {
        // Tasks are kept in sending order, so tasks[i] belongs to download i as long as a test
        // sends from 0 upwards without gaps.
        for (int i = from; i < to; ++i)
            tasks.push_back(limiter.send(downloads.dispatch(i, i == failing)));
    }

    std::shared_ptr<ManualGuardClock> clock = std::make_shared<ManualGuardClock>();
    BackupRequestLimiter limiter{clock};
    // Declared after the limiter, so remaining tasks are destroyed before the limiter they were
    // sent through.
    std::vector<QCoro::Task<HttpResponse>> tasks;
};

TEST_F(BackupRequestLimiterTest, RunsFourAtOnceAndLetsTheOthersInInOrder)
{
    Downloads downloads(6);
    send(downloads, 0, 6);

    // No waiting is needed: the first four are let through during send() itself.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(downloads.hasStarted(i));
    EXPECT_FALSE(downloads.hasStarted(4));
    EXPECT_FALSE(downloads.hasStarted(5));
    EXPECT_EQ(limiter.inFlight(), 4);
    EXPECT_EQ(limiter.waiting(), 2);

    // Downloads end out of order, 2 before 0, while the queue still moves in order: the first free
    // slot goes to 4, the second to 5.
    downloads.finish(2);
    EXPECT_EQ(awaitTask(std::move(tasks[2])).body, "2");
    ASSERT_TRUE(downloads.awaitStart(4));
    EXPECT_FALSE(downloads.hasStarted(5));

    downloads.finish(0);
    EXPECT_EQ(awaitTask(std::move(tasks[0])).body, "0");
    ASSERT_TRUE(downloads.awaitStart(5));

    for (const int i : {1, 3, 4, 5}) {
        downloads.finish(i);
        EXPECT_EQ(awaitTask(std::move(tasks[i])).body, QByteArray::number(i));
    }
    EXPECT_EQ(limiter.inFlight(), 0);
    EXPECT_EQ(limiter.waiting(), 0);
}

TEST_F(BackupRequestLimiterTest, FailedDownloadGivesItsSlotBack)
{
    Downloads downloads(5);
    send(downloads, 0, 5, 1);

    downloads.finish(1);
    EXPECT_THROW(awaitTask(std::move(tasks[1])), HttpError);
    ASSERT_TRUE(downloads.awaitStart(4));
    // Download 4 took over the slot of the failed one, so 0, 2, 3 and 4 make four again.
    EXPECT_EQ(limiter.inFlight(), 4);

    for (const int i : {0, 2, 3, 4}) {
        downloads.finish(i);
        awaitTask(std::move(tasks[i]));
    }
    EXPECT_EQ(limiter.inFlight(), 0);
}

TEST_F(BackupRequestLimiterTest, WaiterGivesUpAtTheQueueDeadlineWithoutTakingASlot)
{
    Downloads downloads(5);
    send(downloads, 0, 5);

    // One millisecond short of the deadline the fifth download still waits; the next step reaches
    // the deadline exactly and ends the wait.
    clock->advance(BackupRequestLimiter::queueDeadline - 1ms);
    EXPECT_EQ(limiter.waiting(), 1);
    clock->advance(1ms);
    try {
        awaitTask(std::move(tasks[4]));
        ADD_FAILURE() << "the waiter got a slot";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::TimedOut);
        EXPECT_STREQ(error.what(), "Backup request queue deadline");
    }
    // The dispatch function was never called for the waiter, so it used no slot and sent nothing.
    EXPECT_FALSE(downloads.hasStarted(4));
    EXPECT_EQ(limiter.waiting(), 0);

    for (int i = 0; i < 4; ++i) {
        downloads.finish(i);
        awaitTask(std::move(tasks[i]));
    }
    EXPECT_EQ(limiter.inFlight(), 0);
}

TEST_F(BackupRequestLimiterTest, DownloadThatNeverEndsGivesItsSlotBackOnceAtTheSlotDeadline)
{
    Downloads downloads(6);
    send(downloads, 0, 4);
    // Downloads 4 and 5 join the queue 10 seconds before the first four reach their slot deadline.
    // Sent at the start, they would have waited the whole slot deadline and could have met their
    // own queue deadline first.
    clock->advance(BackupRequestLimiter::slotDeadline - 10s);
    send(downloads, 4, 6);
    clock->advance(10s - 1ms);
    EXPECT_EQ(limiter.waiting(), 2);

    clock->advance(1ms);
    ASSERT_TRUE(downloads.awaitStart(4));
    ASSERT_TRUE(downloads.awaitStart(5));
    EXPECT_EQ(limiter.inFlight(), 2) << "the four stuck downloads still hold slots";

    // The stuck downloads ending late give nothing back a second time.
    for (int i = 0; i < 4; ++i) {
        downloads.finish(i);
        // The slot deadline takes back the slot but does not cancel the download: its answer still
        // reaches the caller.
        awaitTask(std::move(tasks[i]));
    }
    // Still 4 and 5. Counting the four late endings as releases would have pushed the number below
    // two and let too many downloads in later.
    EXPECT_EQ(limiter.inFlight(), 2);
    for (const int i : {4, 5}) {
        downloads.finish(i);
        awaitTask(std::move(tasks[i]));
    }
    EXPECT_EQ(limiter.inFlight(), 0);
    EXPECT_EQ(clock->pending(), 0u) << "a finished download left its deadline running";
}

} // namespace
} // namespace tessaly::core
