#include "core/utils/with_timeout.h"

#include "tests/core/run_until.h"
#include "tests/support/await_task.h"

#include <QCoroTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using tessaly::testing::awaitTask;
using tessaly::testing::runUntil;

class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

TEST(AwaitWithinTest, WorkInTimePassesItsOutcomeThrough)
{
    struct Case {
        const char* name;
        std::chrono::milliseconds delay; // negative: completes without suspending
        bool fails;
    };
    const Case cases[] = {
        {"immediate success", -1ms, false},
        {"later success", 10ms, false},
        {"immediate error", -1ms, true},
        {"later error", 10ms, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ran = false;
        auto work = [&]() -> QCoro::Task<void> {
            if (c.delay >= 0ms)
                co_await QCoro::sleepFor(c.delay);
            ran = true;
            if (c.fails)
                throw InputError("bad input");
        };
        if (c.fails) {
            try {
                awaitTask(awaitWithin(work, 1000ms));
                ADD_FAILURE() << "no error";
            } catch (const InputError& e) {
                EXPECT_STREQ(e.what(), "bad input");
            }
        } else {
            EXPECT_NO_THROW(awaitTask(awaitWithin(work, 1000ms)));
        }
        EXPECT_TRUE(ran);
    }
}

// Timers fire in the order of their deadlines: one of half the limit started
// first fires before the limit's own, and the work's longer one after it.
TEST(AwaitWithinTest, SlowWorkRaisesTimeoutAfterTheLimit)
{
    bool finished = false;
    bool heldAtHalfLimit = false;
    QObject context;
    QTimer::singleShot(50ms, &context, [&] { heldAtHalfLimit = true; });
    try {
        awaitTask(awaitWithin(
            [&]() -> QCoro::Task<void> {
                co_await QCoro::sleepFor(400ms);
                finished = true;
                throw InputError("too late");
            },
            100ms));
        ADD_FAILURE() << "no timeout";
    } catch (const TimeoutError& e) {
        EXPECT_STREQ(e.what(), "TimeoutException after 100 ms");
    }
    EXPECT_TRUE(heldAtHalfLimit);
    EXPECT_FALSE(finished);

    // The work goes on; its late error goes nowhere.
    EXPECT_TRUE(runUntil([&] { return finished; }));
}

} // namespace
} // namespace tessaly::core
