/*
 * Checks when the writer purges old rows and when it flushes a rapidly changing room list. The
 * purge tests plant a last purge time in temporary preferences, move an injected clock and then
 * look at both the preference and the row. The burst test runs on real timers instead, as
 * debouncing follows elapsed time and not the injected clock.
 */
#include "core/notifications/notification_context_writer.h"

#include "core/notifications/notification_context_store.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/span_mark.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace tessaly::core {
namespace {

using tessaly::testing::awaitTask;

// The tests write and read this preference directly, so it has to match the key the writer uses.
const QString lastPurgeKey = QStringLiteral("veska_notification_context_last_purge_ms");
constexpr qint64 hourMs = 60LL * 60 * 1000;
constexpr qint64 dayMs = 24 * hourMs;
constexpr qint64 clockStart = 1'767'225'600'000;

TEST(NotificationContextWriterTest, PurgesAtMostOncePerDayAndAFutureTimeHoldsItOffAtMostADayAfterIt)
{
    struct Case {
        const char* name;
        // The stored time of the last purge; absent: never purged.
        std::optional<qint64> lastPurgeMs;
        bool due;
    };
    // A past time is due from exactly one day on. A future time holds the purge off up to and
    // including one day ahead, so a clock set back by an hour does no harm, but a stored time
    // further ahead is ignored. The two extreme values matter because a plain subtraction from the
    // clock would overflow qint64.
    const Case cases[] = {
        {"never purged", std::nullopt, true},
        {"an hour ago", clockStart - hourMs, false},
        {"a minute short of a day", clockStart - dayMs + 60'000, false},
        {"exactly a day ago", clockStart - dayMs, true},
        {"two days ago", clockStart - 2 * dayMs, true},
        {"an hour ahead (clock set back)", clockStart + hourMs, false},
        {"a day ahead", clockStart + dayMs, false},
        {"a day and a minute ahead", clockStart + dayMs + 60'000, true},
        {"a year ahead", clockStart + 365 * dayMs, true},
        {"the far end of the clock", std::numeric_limits<qint64>::max(), true},
        {"the far start of the clock", std::numeric_limits<qint64>::min(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tessaly::testing::TemporaryPreferences prefs;
        QTemporaryDir dir;
        NotificationContextStore store([&] { return dir.path(); });
        const qint64 now = clockStart;
        NotificationContextWriter writer(store, [&] { return now; });
        // At 31 days the row is past the 30-day limit, so a purge that runs must delete it.
        store.upsertAll({{QStringLiteral("!old:hs"), QStringLiteral("Cũ"), std::nullopt, false, now - 31 * dayMs}});
        if (c.lastPurgeMs)
            prefs.store().setInt(lastPurgeKey, *c.lastPurgeMs);

        awaitTask(writer.purgeIfDue());

        // A purge that runs stores the current time; one that is held off leaves the stored value
        // untouched.
        EXPECT_EQ(prefs.store().getInt(lastPurgeKey), c.due ? std::optional(now) : c.lastPurgeMs);
        // Reading as of two days earlier makes the row 29 days old, so it counts as fresh if it
        // still exists. A read at now would refuse it whether or not it had been purged.
        EXPECT_EQ(store.readFresh(QStringLiteral("!old:hs"), now - 2 * dayMs).has_value(), !c.due)
            << "the month-old row is purged only when due";
    }
}

TEST(NotificationContextWriterTest, APurgeTimeAheadOfTheClockIsDueADayAfterIt)
{
    tessaly::testing::TemporaryPreferences prefs;
    QTemporaryDir dir;
    NotificationContextStore store([&] { return dir.path(); });
    qint64 now = clockStart;
    // The clock lambda captures now by reference, so each later change to the variable moves the
    // writer's clock.
    NotificationContextWriter writer(store, [&] { return now; });
    prefs.store().setInt(lastPurgeKey, now + 2 * hourMs);

    // The clock is now 25 hours after the start and the stored time 2 hours after it, so only 23
    // hours have passed. One more hour makes it exactly 24 and the purge due.
    now += 25 * hourMs;
    awaitTask(writer.purgeIfDue());
    EXPECT_EQ(prefs.store().getInt(lastPurgeKey), clockStart + 2 * hourMs) << "a day after it has not passed";
    now += hourMs;
    awaitTask(writer.purgeIfDue());
    EXPECT_EQ(prefs.store().getInt(lastPurgeKey), now);
    now += hourMs;
    awaitTask(writer.purgeIfDue());
    EXPECT_EQ(prefs.store().getInt(lastPurgeKey), now - hourMs) << "and then not again within the day";
}

TEST(NotificationContextWriterTest, AListPublishedEvery200MsIsWrittenThreeSecondsAfterTheBurstBeganAndAfterItsEnd)
{
    QTemporaryDir dir;
    NotificationContextStore store([&] { return dir.path(); });
    // The fixed clock only stamps the rows; the 200 ms steps, the 3 s and the quiet time pass in
    // real time.
    NotificationContextWriter writer(store, [] { return clockStart; });
    QSignalSpy flushed(&writer, &NotificationContextWriter::flushed);
    QElapsedTimer burst;
    QList<qint64> flushedAtMs;
    // Nine tenths of the quiet time from the last list on, as coarse timers may fire up to 5 % early.
    std::optional<tessaly::testing::SpanMark> quietSpan;
    bool lastFlushAfterQuiet = false;
    QObject::connect(&writer, &NotificationContextWriter::flushed, [&] {
        flushedAtMs << burst.elapsed();
        // A flush in the middle of the burst finds quietSpan empty and sets false. The last flush
        // overwrites that, so the final value tells about the end of the burst alone.
        lastFlushAfterQuiet = quietSpan && quietSpan->passed();
    });

    int published = 0;
    qint64 firstPublishedMs = 0;
    qint64 lastPublishedMs = 0;
    QTimer publisher;
    publisher.setInterval(200);
    QObject::connect(&publisher, &QTimer::timeout, [&] {
        (published == 0 ? firstPublishedMs : lastPublishedMs) = burst.elapsed();
        // The counter goes up only in the scheduleWrite call below, so 19 here means the twentieth
        // and last list. The span starts before that call, and so no later than the writer's own
        // quiet time.
        if (published == 19)
            quietSpan.emplace(std::chrono::milliseconds(NotificationContextWriter::kDebounceMs * 9 / 10));
        // Each list renames the room, so each flush has something to write.
        writer.scheduleWrite({{QStringLiteral("!a:hs"), QStringLiteral("Tên %1").arg(++published), std::nullopt, false,
                               false}});
        if (published == 20)
            publisher.stop();
    });
    burst.start();
    publisher.start();
    // One wait may return after the first flush, so the loop goes on until both have come or a
    // wait times out. Twenty lists at 200 ms take about 4 s, long enough to pass the 3 s limit
    // once.
    while (flushedAtMs.size() < 2 && flushed.wait(testing::kAwaitCeilingMs)) {
    }

    ASSERT_EQ(flushedAtMs.size(), 2);
    // The first list 3 s after the burst began flushes at once; the last one 500 ms after it came.
    // The writer times the 3 s with an elapsed timer of its own: no load makes that span short.
    EXPECT_GE(flushedAtMs[0] - firstPublishedMs, 2'990);
    EXPECT_LT(flushedAtMs[0], lastPublishedMs) << "written while the burst still ran";
    EXPECT_TRUE(lastFlushAfterQuiet) << "the last list waited for the quiet time";
    EXPECT_EQ(store.readFresh(QStringLiteral("!a:hs"), clockStart)->displayName, QStringLiteral("Tên 20"));
    // 800 ms is longer than the 500 ms quiet time, so a flush still pending would show up here.
    EXPECT_FALSE(flushed.wait(800)) << "nothing more after the burst";
}

} // namespace
} // namespace tessaly::core
