#pragma once

#include "core/ai/ai_usage_event.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <map>

namespace tessaly::core {

// Counts over a set of usage events.
struct AIUsageTotals {
    qint64 calls = 0;
    qint64 errors = 0;
    qint64 cancelled = 0;
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    bool anyEstimated = false;

    AIUsageTotals operator+(const AIUsageEvent& event) const;
    bool operator==(const AIUsageTotals&) const = default;
};

// The figures of the last days of a usage log.
struct AIUsageReport {
    // Inside the window, newest first.
    QList<AIUsageEvent> events;
    AIUsageTotals totals;
    // Every local calendar day of the window, oldest first.
    std::map<QDate, AIUsageTotals> byDay;
    // Only the providers and features that occur.
    std::map<QString, AIUsageTotals> byProvider;
    std::map<AIFeature, AIUsageTotals> byFeature;

    // The last `days` local calendar days (1 or more), today included.
    static AIUsageReport from(const QList<AIUsageEvent>& events, int days,
                              const QDateTime& now = QDateTime::currentDateTime());
};

} // namespace tessaly::core
