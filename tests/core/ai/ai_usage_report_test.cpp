/*
 * Sums up lists of usage events into reports over a number of days and compares them with counts
 * worked out by hand. The events are placed around one fixed moment, which is passed to
 * AIUsageReport::from as the current time, so the results do not depend on the clock.
 */
#include "core/ai/ai_usage_report.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

const QDate kReportToday(2026, 3, 10);
const QDateTime kReportNow(kReportToday, QTime(9, 30));

AIUsageEvent reportEvent(const QDateTime& at, AIUsageOutcome outcome = AIUsageOutcome::success,
                   const QString& provider = QStringLiteral("openai"), AIFeature feature = AIFeature::assistant)
{
    return {.at = at, .provider = provider, .feature = feature, .outcome = outcome, .inputTokens = 5,
            .outputTokens = 7, .estimated = false};
}

TEST(AIUsageReportTest, OneDayCoversTodayOnly)
{
    // Days run from midnight to midnight: 00:00 belongs to today, 23:59 the evening before does
    // not, and an event dated tomorrow is left out as well.
    const QList<AIUsageEvent> events = {
        reportEvent(QDateTime(kReportToday.addDays(-1), QTime(23, 59))),
        reportEvent(QDateTime(kReportToday, QTime(0, 0))),
        reportEvent(QDateTime(kReportToday.addDays(1), QTime(0, 1))),
    };
    const AIUsageReport report = AIUsageReport::from(events, 1, kReportNow);
    ASSERT_EQ(report.byDay.size(), 1u);
    EXPECT_EQ(report.byDay.begin()->first, kReportToday);
    EXPECT_EQ(report.byDay.begin()->second.calls, 1);
    ASSERT_EQ(report.events.size(), 1);
    EXPECT_EQ(report.events.first().at, QDateTime(kReportToday, QTime(0, 0)));
}

TEST(AIUsageReportTest, AWeekHasSevenDaysAndTotalsPerDayProviderAndFeature)
{
    // Seven days up to 10 March start on 4 March, so the event of 3 March drops out. The list is
    // out of order on purpose of the last two checks, which expect the newest event first.
    const QList<AIUsageEvent> events = {
        reportEvent(QDateTime(kReportToday.addDays(-6), QTime(8, 0)), AIUsageOutcome::error),
        reportEvent(QDateTime(kReportToday.addDays(-7), QTime(23, 0))),
        reportEvent(QDateTime(kReportToday, QTime(8, 0)), AIUsageOutcome::cancelled, QStringLiteral("system"), AIFeature::compose),
        reportEvent(QDateTime(kReportToday.addDays(-2), QTime(8, 0)), AIUsageOutcome::success, QStringLiteral("openai"),
              AIFeature::compose),
    };
    AIUsageEvent estimated = reportEvent(QDateTime(kReportToday.addDays(-2), QTime(9, 0)));
    // One estimated event is enough to mark the totals of its feature and of the whole report.
    estimated.estimated = true;
    const AIUsageReport report = AIUsageReport::from(events + QList<AIUsageEvent>{estimated}, 7, kReportNow);

    ASSERT_EQ(report.byDay.size(), 7u);
    EXPECT_EQ(report.byDay.begin()->first, kReportToday.addDays(-6));
    EXPECT_EQ(report.byDay.at(kReportToday.addDays(-6)).errors, 1);
    // A day without events still has an entry, with all counts at 0; at() would throw if it were
    // missing.
    EXPECT_EQ(report.byDay.at(kReportToday.addDays(-5)), AIUsageTotals());
    // Four events remain, each with 5 input and 7 output tokens, hence 20 and 28. Failed and
    // cancelled ones count as calls too.
    EXPECT_EQ(report.byDay.at(kReportToday.addDays(-2)).calls, 2);
    EXPECT_EQ(report.totals, (AIUsageTotals{.calls = 4, .errors = 1, .cancelled = 1, .inputTokens = 20,
                                            .outputTokens = 28, .anyEstimated = true}));
    EXPECT_EQ(report.byProvider.size(), 2u);
    EXPECT_EQ(report.byProvider.at(QStringLiteral("openai")).calls, 3);
    EXPECT_EQ(report.byFeature.at(AIFeature::compose).calls, 2);
    EXPECT_TRUE(report.byFeature.at(AIFeature::assistant).anyEstimated);
    ASSERT_EQ(report.events.size(), 4);
    EXPECT_EQ(report.events.first().at, QDateTime(kReportToday, QTime(8, 0)));
    EXPECT_EQ(report.events.last().at, QDateTime(kReportToday.addDays(-6), QTime(8, 0)));
}

} // namespace
} // namespace tessaly::core
