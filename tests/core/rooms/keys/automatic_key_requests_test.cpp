/*
 * Drives AutomaticKeyRequests with a clock the tests move by hand and coroutines that answer for
 * the backup, checking how far apart attempts lie, how long failures and missing keys hold a
 * session back, how many requests run together, and what pausing and restoring do. The callbacks
 * handed over read the fixture's fields when they are called, so a test steers the next request by
 * changing a field first. Tasks that wait for the gate are kept and awaited after it opens.
 */
#include "core/rooms/keys/automatic_key_requests.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;
using Request = AutomaticKeyRequests::SessionRequest;

const QString kRoom = QStringLiteral("!room:localhost");

QCoro::Task<bool> answered(bool notInBackup)
{
    co_return notInBackup;
}

QCoro::Task<bool> failing()
{
    throw std::runtime_error("backup unreachable");
    // Never reached, but co_return makes this function a coroutine, so the exception is thrown at
    // the await and not by the call.
    co_return false;
}

// The gate is taken by value, so the suspended coroutine holds its own share of it.
QCoro::Task<bool> answeredAfter(std::shared_ptr<SharedCompletion> gate)
{
    co_await SharedCompletion::wait(gate);
    co_return false;
}

QCoro::Task<std::optional<QString>> versionOf(QString version)
{
    co_return version;
}

// A fake clock and backup: every request counts, then fails, or answers
// "not in the backup", or waits for the gate.
class AutomaticKeyRequestsTest : public ::testing::Test {
protected:
    enum class Answer { failure, notInBackup, waitForGate };

    Request request(const QString& sessionId)
    {
        Request made;
        made.roomId = kRoom;
        made.sessionId = sessionId;
        made.backupVersion = [this] { return versionOf(version); };
        made.request = [this](std::optional<QString>) {
            // Counted on the call, before the answer is chosen, so a failing or waiting request
            // has already been counted.
            ++requests;
            if (answer == Answer::notInBackup)
                return answered(true);
            if (answer == Answer::waitForGate)
                return answeredAfter(gate);
            return failing();
        };
        made.hasFullKey = [] { return false; };
        made.isCurrent = [] { return true; };
        return made;
    }

    // Whether the session's request reached the backup.
    bool attempt(const QString& sessionId = QStringLiteral("s1"))
    {
        // The scheduled task carries no result, so the counter tells whether a request went out;
        // one that fails still gives true.
        const int before = requests;
        try {
            awaitTask(keys.schedule(request(sessionId)));
        } catch (const std::runtime_error&) {
            // A failed request is what the back-off is about.
        }
        return requests > before;
    }

    // Each session asked for while the answers wait for the gate.
    std::vector<QCoro::Task<void>> scheduleWaitingForGate(const std::vector<const char*>& sessions)
    {
        // Stays set after the return: later requests of the test use the same gate and pass at
        // once if it is already complete.
        answer = Answer::waitForGate;
        std::vector<QCoro::Task<void>> scheduled;
        for (const char* session : sessions)
            scheduled.push_back(keys.schedule(request(QString::fromLatin1(session))));
        return scheduled;
    }

    qint64 heldUntil(const QString& sessionId = QStringLiteral("s1")) const
    {
        // An absolute time on the fake clock; -1 means the session has no record.
        const auto backoff = keys.backoffOf(AutomaticKeyRequests::sessionKey(kRoom, sessionId));
        return backoff ? backoff->untilMs : -1;
    }

    qint64 now = 1'000'000;
    int generation = 1;
    bool paused = false;
    QString version = QStringLiteral("1");
    Answer answer = Answer::failure;
    int requests = 0;
    std::shared_ptr<SharedCompletion> gate = std::make_shared<SharedCompletion>();
    // Declared last because its callbacks read the fields above, which therefore exist before it
    // and outlive it.
    AutomaticKeyRequests keys{[this] { return now; }, [this] { return generation; }, [this] { return paused; }};
};

TEST_F(AutomaticKeyRequestsTest, AttemptsOfOneSessionAreAtLeastTwelveSecondsApart)
{
    const QString key = AutomaticKeyRequests::sessionKey(kRoom, QStringLiteral("s1"));
    EXPECT_EQ(key, QStringLiteral("backup-session:!room:localhost|s1"));
    struct Row {
        qint64 afterMs;
        bool claimed;
    };
    // Each time is counted from the first attempt.
    const std::vector<Row> table = {{0, true}, {5'000, false}, {12'000, false}, {12'001, true}, {20'000, false},
                                    {24'002, true}};
    // The wait must be longer than 12,000 ms, not equal: +12,000 is refused and +12,001 passes,
    // which also shows that a refused claim does not restart the wait. +20,000 is 7,999 ms after
    // the last grant, +24,002 is 12,001 ms after it.
    const qint64 start = now;
    for (const Row& row : table) {
        now = start + row.afterMs;
        EXPECT_EQ(keys.claimAttempt(key), row.claimed) << "at +" << row.afterMs << " ms";
    }
    // Another session, and the room's full load 30 s apart, are their own.
    EXPECT_TRUE(keys.claimAttempt(AutomaticKeyRequests::eventKey(kRoom, QStringLiteral("$e"))));
    EXPECT_TRUE(keys.claimRoomLoad(kRoom));
    now += 30'000;
    EXPECT_FALSE(keys.claimRoomLoad(kRoom));
    now += 1;
    EXPECT_TRUE(keys.claimRoomLoad(kRoom));
}

TEST_F(AutomaticKeyRequestsTest, FailedRequestsBackOffFiveTenTwentyFortyThenSixtySeconds)
{
    ASSERT_TRUE(attempt());
    // Failure n holds the session back for the delay; a request a millisecond
    // earlier is not made, one at its end is.
    struct Row {
        int failure;
        qint64 delayMs;
    };
    const std::vector<Row> expected = {{1, 5'000}, {2, 10'000}, {3, 20'000}, {4, 40'000}, {5, 60'000}, {6, 60'000},
                                       {7, 60'000}};
    std::vector<Row> seen;
    // Each round reads the record of the failure just made, is refused one millisecond early, then
    // fails again when the hold ends. From 1,000,000 the first hold ends at 1,005,000, and the
    // failure made there holds until 1,015,000. The refused try must not count, or the failure
    // numbers would skip.
    for (int failure = 1; failure <= 7; ++failure) {
        const qint64 failedAt = now;
        const qint64 until = heldUntil();
        seen.push_back({keys.backoffOf(AutomaticKeyRequests::sessionKey(kRoom, QStringLiteral("s1")))->failures,
                        until - failedAt});
        now = until - 1;
        EXPECT_FALSE(attempt()) << "failure " << failure;
        now = until;
        EXPECT_TRUE(attempt()) << "failure " << failure;
    }
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].failure, expected[i].failure);
        EXPECT_EQ(seen[i].delayMs, expected[i].delayMs) << "after failure " << expected[i].failure;
    }
    // The arrived key forgets the record: the next failure starts over.
    keys.sessionKeyArrived(kRoom, QStringLiteral("s1"));
    EXPECT_FALSE(keys.backoffOf(AutomaticKeyRequests::sessionKey(kRoom, QStringLiteral("s1"))));
    // The clock has not moved since the last failure, whose hold of 60,000 ms would refuse this if
    // the record were left.
    ASSERT_TRUE(attempt());
    EXPECT_EQ(heldUntil() - now, 5'000);
}

TEST_F(AutomaticKeyRequestsTest, AKeyTheBackupLacksPausesItsSessionTenMinutesForThatVersionAndSession)
{
    answer = Answer::notInBackup;
    ASSERT_TRUE(attempt());
    const qint64 until = heldUntil();
    EXPECT_EQ(until - now, 600'000);
    // The pause sits in the same record but is not a failure, so the count stays at zero.
    EXPECT_EQ(keys.backoffOf(AutomaticKeyRequests::sessionKey(kRoom, QStringLiteral("s1")))->failures, 0);
    EXPECT_TRUE(attempt(QStringLiteral("s2"))) << "other sessions are not held back";
    now = until - 1;
    EXPECT_FALSE(attempt());
    now = until;
    EXPECT_TRUE(attempt());

    // A new backup version, or a new session generation, forgets the pauses.
    now += 1;
    // The pause renewed a millisecond ago has 599,999 ms left, so only the new version can let
    // this one through.
    version = QStringLiteral("2");
    EXPECT_TRUE(attempt());
    now += 1;
    EXPECT_FALSE(attempt());
    ++generation;
    EXPECT_TRUE(attempt());
}

TEST_F(AutomaticKeyRequestsTest, AtMostTwoRunAndNoneStartsWhilePaused)
{
    std::vector<QCoro::Task<void>> scheduled = scheduleWaitingForGate({"a", "b", "c"});
    EXPECT_EQ(requests, 2);
    // Asking again for a queued session adds nothing.
    scheduled.push_back(keys.schedule(request(QStringLiteral("c"))));
    // Has to come before the awaits: a and b are suspended on the gate, and c waits for one of
    // them to end.
    gate->complete();
    for (auto& task : scheduled)
        awaitTask(std::move(task));
    EXPECT_EQ(requests, 3);

    paused = true;
    auto waiting = keys.schedule(request(QStringLiteral("d")));
    EXPECT_EQ(requests, 3);
    // Cleared before resume, since the callback reads this flag.
    paused = false;
    keys.resume();
    awaitTask(std::move(waiting));
    EXPECT_EQ(requests, 4);
}

TEST_F(AutomaticKeyRequestsTest, ARestoreDropsTheQueuedRequestsAndTheRunningOnesWriteNothing)
{
    std::vector<QCoro::Task<void>> scheduled = scheduleWaitingForGate({"a", "b", "c"});
    ASSERT_EQ(requests, 2);
    auto restore = keys.beginRestore();
    // Nothing new while it runs.
    awaitTask(keys.schedule(request(QStringLiteral("d"))));
    gate->complete();
    awaitTask(std::move(restore));
    for (auto& task : scheduled)
        awaitTask(std::move(task));
    EXPECT_EQ(requests, 2) << "the queued request was dropped";
    for (const char* session : {"a", "b"})
        EXPECT_EQ(heldUntil(QString::fromLatin1(session)), -1) << session;
    keys.finishRestore();
    answer = Answer::failure;
    // Dropping c left no hold behind, so it can be asked for at once.
    EXPECT_TRUE(attempt(QStringLiteral("c")));
}

} // namespace
} // namespace tessaly::core
