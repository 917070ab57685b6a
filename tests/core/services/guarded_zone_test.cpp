/*
 * Starts coroutines with spawn, which nobody awaits, and checks that an exception escaping one
 * ends up in the app log and on the debug console. Because the outcome may come later from the
 * event loop, tests call runUntil on a condition before they look at the log. The log is shared by
 * the process and is cleared before each test, which itself leaves one line.
 */
#include "core/services/guarded_zone.h"

#include "core/services/app_log_service.h"
#include "core/utils/debug_console.h"
#include "tests/core/run_until.h"

#include <QCoroTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using tessaly::testing::runUntil;

bool hasZoneEntry()
{
    for (const LogEntry& entry : AppLogService::logs())
        if (entry.tag() == QStringLiteral("ZONE"))
            return true;
    return false;
}

// The callable is taken by value and so lives in the coroutine frame, where it is still valid
// after the suspension. With afterAwait false the throw happens before the first suspension.
QCoro::Task<void> failing(bool afterAwait, std::function<void()> raise)
{
    if (afterAwait)
        co_await QCoro::sleepFor(0ms);
    raise();
}

class GuardedZoneTest : public ::testing::Test {
protected:
    void SetUp() override { AppLogService::clear(); }

private:
    DebugConsoleCapture quietConsole_;
};

TEST_F(GuardedZoneTest, EscapedErrorIsLoggedAndEchoed)
{
    struct Case {
        const char* name;
        bool afterAwait;
        std::function<void()> raise;
        QString text;
    };
    // Covers a throw on either side of the first suspension, and a thrown int, which has no what()
    // and is therefore logged with a fixed text.
    const Case cases[] = {
        {"std::exception after an await", true, [] { throw std::runtime_error("sync failed"); },
         QStringLiteral("sync failed")},
        {"std::exception before any await", false, [] { throw std::logic_error("bad state"); },
         QStringLiteral("bad state")},
        {"not a std::exception", true, [] { throw 42; }, QStringLiteral("unknown error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppLogService::clear();
        DebugConsoleCapture console;

        spawn(failing(c.afterAwait, c.raise));
        // Must hold before the entries are read: after an await, the exception is raised only once
        // the event loop runs.
        ASSERT_TRUE(runUntil(hasZoneEntry));

        const QList<LogEntry> entries = AppLogService::logs();
        ASSERT_EQ(entries.size(), 2); // the clear line, then the error
        const LogEntry& entry = entries.last();
        EXPECT_EQ(entry.level(), LogLevel::error);
        EXPECT_EQ(entry.tag(), QStringLiteral("ZONE"));
        EXPECT_EQ(entry.message(), QStringLiteral("Uncaught zone error: ") + c.text);
        EXPECT_EQ(entry.details(), QStringLiteral("Error: ") + c.text);
        EXPECT_TRUE(console.contains(QStringLiteral("🔥 Uncaught error in main: ") + c.text))
            << console.lines().join(u'\n').toStdString();
    }
}

TEST_F(GuardedZoneTest, WorkThatSucceedsLogsNothing)
{
    DebugConsoleCapture console;
    bool finished = false;
    // The flag is a parameter and not a capture: the lambda object dies at the end of this
    // statement, while parameters are kept in the coroutine frame. The flag itself must outlive
    // the coroutine, hence the wait below.
    spawn([](bool& done) -> QCoro::Task<void> {
        co_await QCoro::sleepFor(0ms);
        done = true;
    }(finished));
    ASSERT_TRUE(runUntil([&] { return finished; }));

    // The one entry is the line left by the clearing in SetUp.
    EXPECT_EQ(AppLogService::logs().size(), 1);
    EXPECT_TRUE(console.lines().isEmpty()) << console.lines().join(u'\n').toStdString();
}

TEST_F(GuardedZoneTest, LaterWorkStillRunsAfterAnError)
{
    spawn(failing(true, [] { throw std::runtime_error("first"); }));
    ASSERT_TRUE(runUntil(hasZoneEntry));

    bool finished = false;
    spawn([](bool& done) -> QCoro::Task<void> {
        co_await QCoro::sleepFor(0ms);
        done = true;
    }(finished));
    EXPECT_TRUE(runUntil([&] { return finished; }));
    // The line from the clearing and the first error; the work that succeeded adds none.
    EXPECT_EQ(AppLogService::logs().size(), 2);
}

} // namespace
} // namespace tessaly::core
