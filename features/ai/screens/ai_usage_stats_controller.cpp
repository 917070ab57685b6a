/*
 * Feeds the usage statistics page with texts, bars and rows derived from the stored usage log. The
 * figures pass through report(), which builds a fresh report from the log, the chosen number of
 * days and the clock at each call; none is cached. The getters then shape that report with the
 * text helpers. A change of the log or of the window raises changed(), and QML reads the
 * properties again. Clearing goes to the log's notifier and does not touch the controller's own
 * state.
 */
#include "features/ai/screens/ai_usage_stats_controller.h"

#include "core/providers/ai_providers.h"
#include "core/services/guarded_zone.h"
#include "features/ai/screens/ai_usage_texts.h"
#include "platform/state/view_providers.h"

#include <QVariantMap>
#include <algorithm>

namespace tessaly::features::ai {
namespace {

using core::AIUsageTotals;

constexpr int kRecentErrors = 10;

// Callers name Key explicitly, since it cannot be deduced from a plain function or a lambda
// through the std::function parameter.
template <class Key>
QVariantList breakdownRows(const std::map<Key, AIUsageTotals>& totals, qint64 windowCalls,
                           const std::function<QString(const Key&)>& label)
{
    std::vector<std::pair<QString, AIUsageTotals>> entries;
    for (const auto& [key, entry] : totals)
        entries.emplace_back(label(key), entry);
    // The sort is stable, so entries with equal calls keep the map's key order: a 2, b 5, c 2
    // becomes b, a, c.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second.calls > b.second.calls; });
    QVariantList rows;
    // The share is a fraction from the window's total: 3 calls of 12 give 0.25. Without calls it
    // is 0.0, which avoids a division by zero.
    for (const auto& [text, entry] : entries)
        rows.append(QVariantMap{{QStringLiteral("label"), text},
                                {QStringLiteral("figures"), breakdownFigures(entry)},
                                {QStringLiteral("share"), windowCalls > 0 ? double(entry.calls) / windowCalls : 0.0}});
    return rows;
}

} // namespace

AIUsageStatsController::AIUsageStatsController(QObject* parent)
    : AIUsageStatsController(*platform::viewProviders(), &QDateTime::currentDateTime, parent)
{
}

// The clock is passed in, so the end of the window can be set by whoever creates the controller.
AIUsageStatsController::AIUsageStatsController(platform::ProviderContainer& providers, Clock clock, QObject* parent)
    : QObject(parent),
      providers_(providers),
      clock_(std::move(clock))
{
    subscriptions_.push_back(providers_.listen(core::aiUsageProvider, [this](auto&) { Q_EMIT changed(); }));
}

void AIUsageStatsController::setDays(int days)
{
    // A number of days other than 7, 30 or 90 is ignored without a signal, and the previous window
    // stays.
    if (days_ == days || (days != 7 && days != 30 && days != 90))
        return;
    days_ = days;
    Q_EMIT changed();
}

core::AIUsageReport AIUsageStatsController::report() const
{
    const auto& events = providers_.read(core::aiUsageProvider).value();
    // Until the log is loaded the report is built from an empty list, so the getters need no
    // loading case of their own.
    return core::AIUsageReport::from(events.value_or(QList<core::AIUsageEvent>()), days_, clock_());
}

bool AIUsageStatsController::loading() const
{
    return !providers_.read(core::aiUsageProvider).value().has_value();
}

bool AIUsageStatsController::canClear() const
{
    const auto& events = providers_.read(core::aiUsageProvider).value();
    // A log that is not loaded yet counts as nothing to clear.
    return events && !events->isEmpty();
}

QString AIUsageStatsController::emptyText() const
{
    return QStringLiteral("Chưa có lượt gọi AI nào trong ") + QString::number(days_) + QStringLiteral(" ngày qua");
}

QString AIUsageStatsController::callsText() const
{
    return groupedCount(report().totals.calls);
}

QString AIUsageStatsController::tokensText() const
{
    // The ai:: is needed: inside the class the plain name finds this member, which takes no
    // arguments, and hides the free function. The same holds for errorsText().
    return ai::tokensText(report().totals);
}

QString AIUsageStatsController::errorsText() const
{
    return ai::errorsText(report().totals);
}

QVariantList AIUsageStatsController::bars() const
{
    // One report serves both passes, so the maximum and the bars come from the same days even if
    // the clock moves on.
    const core::AIUsageReport figures = report();
    qint64 busiest = 0;
    // The first pass finds the scale of the second: days with 4, 10 and 0 calls get heights 0.4,
    // 1.0 and 0.0.
    for (const auto& [day, totals] : figures.byDay)
        busiest = std::max(busiest, totals.calls);
    QVariantList bars;
    int position = 0;
    const int n = int(figures.byDay.size());
    for (const auto& [day, totals] : figures.byDay) {
        // The error share is measured against the day's own calls, not the busiest day: 1 error in
        // 4 calls is 0.25 whatever the bar's height.
        bars.append(QVariantMap{
            {QStringLiteral("label"), dailyBarLabel(day, position++, n)},
            {QStringLiteral("tooltip"), dailyBarTooltip(day, totals)},
            {QStringLiteral("height"), busiest > 0 ? double(totals.calls) / busiest : 0.0},
            {QStringLiteral("errorShare"), totals.calls > 0 ? double(totals.errors) / totals.calls : 0.0},
        });
    }
    return bars;
}

QVariantList AIUsageStatsController::providerRows() const
{
    const core::AIUsageReport figures = report();
    return breakdownRows<QString>(figures.byProvider, figures.totals.calls, &aiUsageProviderLabel);
}

QVariantList AIUsageStatsController::featureRows() const
{
    const core::AIUsageReport figures = report();
    return breakdownRows<core::AIFeature>(figures.byFeature, figures.totals.calls,
                                          [](const core::AIFeature& feature) { return aiUsageFeatureLabel(feature); });
}

QVariantList AIUsageStatsController::errorTiles() const
{
    QVariantList tiles;
    // The loop binds to a member of the temporary report, which keeps the whole report alive until
    // the loop ends. Errors are taken in the report's order, so that order decides which ones make
    // the limit.
    for (const core::AIUsageEvent& event : report().events) {
        if (event.outcome != core::AIUsageOutcome::error)
            continue;
        tiles.append(QVariantMap{{QStringLiteral("title"), errorTileTitle(event)},
                                 {QStringLiteral("subtitle"), errorTileSubtitle(event)}});
        if (tiles.size() == kRecentErrors)
            break;
    }
    return tiles;
}

void AIUsageStatsController::clear()
{
    // The coroutine uses the notifier alone and not the controller, so closing the page during the
    // wait does no harm to it. The exception is caught here because no caller awaits the result.
    core::spawn([](core::AIUsageNotifier& notifier) -> QCoro::Task<void> {
        try {
            co_await notifier.clear();
        } catch (...) {
            // The log stays as it was, and so does the page.
        }
    }(providers_.read(core::aiUsageProvider).notifier()));
}

} // namespace tessaly::features::ai
