/*
 * Checks the startup trace lines that StartupTrace writes to the application log when an
 * environment variable asks for them. The test clears the log, marks moments with tracing off and
 * then on, and reads back the entries that carry the startup tag.
 */
#include "core/services/startup_trace.h"

#include "core/services/app_log_service.h"
#include "core/utils/debug_console.h"
#include "tests/support/environment_scope.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// Filters by tag, so entries logged by other code do not disturb the count.
QStringList traceLines()
{
    QStringList lines;
    for (const LogEntry& entry : AppLogService::logs())
        if (entry.tag() == QLatin1String("STARTUP"))
            lines << entry.message();
    return lines;
}

TEST(StartupTraceTest, AMomentIsLoggedOnceWithTheProcessAgeAndMemoryAndOnlyWhenAsked)
{
    const DebugConsoleCapture quiet;
    AppLogService::clear();
    {
        // The value 0 counts as off, although the variable is set.
        const testing::EnvironmentScope unasked("TESSALY_STARTUP_TRACE", "0");
        StartupTrace::mark(QStringLiteral("unasked"));
        EXPECT_TRUE(traceLines().isEmpty());
    }
    const testing::EnvironmentScope asked("TESSALY_STARTUP_TRACE", "1");
    // The mark made while tracing was off must not use up the name, so this one is logged and the
    // repeat below is dropped.
    StartupTrace::mark(QStringLiteral("unasked"));
    StartupTrace::mark(QStringLiteral("unasked"));
    StartupTrace::markAt(QStringLiteral("earlier"), 42);

    const QStringList lines = traceLines();
    // Two lines remain from three marks, and the indexing below needs both.
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    const auto match = QRegularExpression(QStringLiteral("^unasked at (\\d+) ms, (\\d+) MB$")).match(lines[0]);
    ASSERT_TRUE(match.hasMatch()) << lines[0].toStdString();
    // The process started before the test did, and less than a day ago.
    EXPECT_GT(match.captured(1).toLongLong(), 0);
    EXPECT_LT(match.captured(1).toLongLong(), 86'400'000);
    EXPECT_GT(match.captured(2).toInt(), 0);
    // markAt takes the time from its caller, so 42 appears unchanged instead of the process age.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("earlier at 42 ms, "))) << lines[1].toStdString();
}

} // namespace
} // namespace tessaly::core
