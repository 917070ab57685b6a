/*
 * Condenses a usage log into totals for a window of local calendar days. One pass over the events
 * filters them and adds each kept one to the overall, daily, provider and feature sums; a final
 * sort orders the kept events.
 */
#include "core/ai/ai_usage_report.h"

#include <algorithm>

namespace tessaly::core {

AIUsageTotals AIUsageTotals::operator+(const AIUsageEvent& event) const
{
    AIUsageTotals sum = *this;
    sum.calls += 1;
    sum.errors += event.outcome == AIUsageOutcome::error ? 1 : 0;
    sum.cancelled += event.outcome == AIUsageOutcome::cancelled ? 1 : 0;
    sum.inputTokens += event.inputTokens;
    sum.outputTokens += event.outputTokens;
    sum.anyEstimated = anyEstimated || event.estimated;
    return sum;
}

AIUsageReport AIUsageReport::from(const QList<AIUsageEvent>& events, int days, const QDateTime& now)
{
    // Calendar days rather than 24-hour steps, so a change of daylight saving
    // time keeps every key on a midnight.
    const QDate today = now.toLocalTime().date();
    // Today is one of the days: with days = 7 on 10 March the window starts on 4 March.
    const QDate start = today.addDays(-(days - 1));
    AIUsageReport report;
    // Days without a request get zero totals instead of being absent.
    for (QDate day = start; day <= today; day = day.addDays(1))
        report.byDay.emplace(day, AIUsageTotals());
    for (const AIUsageEvent& event : events) {
        const QDate day = event.at.toLocalTime().date();
        if (day < start || day > today)
            continue;
        report.events.append(event);
        report.totals = report.totals + event;
        report.byDay[day] = report.byDay[day] + event;
        report.byProvider[event.provider] = report.byProvider[event.provider] + event;
        report.byFeature[event.feature] = report.byFeature[event.feature] + event;
    }
    // Stable, so events with the same time keep their order from the log.
    std::stable_sort(report.events.begin(), report.events.end(),
                     [](const AIUsageEvent& a, const AIUsageEvent& b) { return a.at > b.at; });
    return report;
}

} // namespace tessaly::core
