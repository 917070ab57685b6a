// Records one event into a user's stored usage log of 5,000 events: the read,
// the pruning and the rewrite of the whole log that every AI request causes.
// Target: a median under 50 ms once the service has read the log.
#include "core/ai/ai_usage_service.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tessaly::core;

const QString kUser = QStringLiteral("@bench:hs1.example");

QString fullLog(const QDateTime& now)
{
    ModelJson log = ModelJson::array();
    for (int i = 0; i < AIUsageService::kMaxEvents; ++i) {
        const AIUsageEvent event{.at = now.addSecs(-AIUsageService::kMaxAgeSeconds / 2 + i),
                                 .provider = QStringLiteral("openai"),
                                 .model = QStringLiteral("gpt-4o-mini"),
                                 .feature = AIFeature::assistant,
                                 .inputTokens = 1200 + i,
                                 .outputTokens = 300 + i,
                                 .estimated = false,
                                 .latencyMs = 850,
                                 .statusCode = i % 50 == 0 ? std::optional<int>(429) : std::nullopt,
                                 .errorSnippet = i % 50 == 0 ? std::optional<QString>(QStringLiteral("Rate limited"))
                                                             : std::nullopt};
        log.push_back(event.toJson());
    }
    return QString::fromStdString(log.dump());
}

AIUsageEvent newEvent(const QDateTime& now)
{
    return {.at = now, .provider = QStringLiteral("system"), .model = QStringLiteral("orvextessaly")};
}

// The log stays full: each recording drops its oldest event. The service has
// recorded into it before, as after the first request of a session.
void recordIntoFullLog(benchmark::State& state)
{
    tessaly::testing::TemporaryPreferences preferences;
    const QDateTime now = QDateTime::currentDateTime();
    preferences.store().setString(AIUsageService::storageKeyFor(kUser), fullLog(now));
    AIUsageService usage([now] { return now; });
    tessaly::testing::awaitTask(usage.record(kUser, newEvent(now)));
    for (auto _ : state)
        tessaly::testing::awaitTask(usage.record(kUser, newEvent(now)));
}

// The first recording of a process, which parses the stored log.
void recordIntoFullLogFirst(benchmark::State& state)
{
    tessaly::testing::TemporaryPreferences preferences;
    const QDateTime now = QDateTime::currentDateTime();
    const QString log = fullLog(now);
    for (auto _ : state) {
        state.PauseTiming();
        preferences.store().setString(AIUsageService::storageKeyFor(kUser), log);
        AIUsageService usage([now] { return now; });
        state.ResumeTiming();
        tessaly::testing::awaitTask(usage.record(kUser, newEvent(now)));
    }
}

} // namespace

BENCHMARK(recordIntoFullLog)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(100)->ReportAggregatesOnly(true);
BENCHMARK(recordIntoFullLogFirst)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);
