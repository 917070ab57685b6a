// Applies one synthetic sync of 1,000 rooms and 20,000 timeline events.
#include "platform/matrix/matrix_store.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using tessaly::platform::matrix::MatrixStore;
using tessaly::platform::matrix::SyncChanges;
using Json = nlohmann::ordered_json;

// Together these give 20,000 timeline events per sync; the one name event per room comes on top
// and is not counted in the reported rate.
constexpr int kRooms = 1000;
constexpr int kEventsPerRoom = 20;

// The round is part of each timeline event id, as in "$r2-7-3" for round 2, room 7, event 3.
// Repeated ids would make later rounds measure duplicates instead of new rows.
Json syntheticSync(int round)
{
    Json join = Json::object();
    for (int r = 0; r < kRooms; ++r) {
        Json events = Json::array();
        for (int e = 0; e < kEventsPerRoom; ++e)
            events.push_back(Json{{"event_id", "$r" + std::to_string(round) + "-" + std::to_string(r) + "-"
                                                   + std::to_string(e)},
                                  {"type", "m.room.message"},
                                  {"sender", "@user" + std::to_string(e) + ":example.org"},
                                  {"origin_server_ts", 1700000000000LL + e},
                                  {"content", {{"msgtype", "m.text"}, {"body", "message number " + std::to_string(e)}}}});
        Json state = Json::array({Json{{"event_id", "$n" + std::to_string(r)}, {"type", "m.room.name"},
                                       {"sender", "@user0:example.org"}, {"state_key", ""},
                                       {"origin_server_ts", 1}, {"content", {{"name", "Room " + std::to_string(r)}}}}});
        join["!room" + std::to_string(r) + ":example.org"] =
            Json{{"state", {{"events", std::move(state)}}},
                 {"timeline", {{"events", std::move(events)}, {"limited", false}, {"prev_batch", "p"}}}};
    }
    return Json{{"next_batch", "s" + std::to_string(round)}, {"rooms", {{"join", std::move(join)}}}};
}

void applySync(benchmark::State& state)
{
    QTemporaryDir dir;
    // Declared after the directory, the store is destroyed first and so lets go of its file before
    // the directory is removed.
    MatrixStore store(dir.filePath("bench.db").toStdString());
    int round = 0;
    for (auto _ : state) {
        // Building and parsing the JSON is kept off the clock, so the time covers applySync alone.
        state.PauseTiming();
        const SyncChanges changes = SyncChanges::parse(syntheticSync(round++));
        state.ResumeTiming();
        store.applySync(changes);
    }
    // The library multiplies this per-iteration count by the iterations and divides by the time:
    // five rounds count as 100,000 events.
    state.counters["events/s"] =
        benchmark::Counter(static_cast<double>(kRooms * kEventsPerRoom), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// The store is not emptied between rounds, so a fixed count keeps runs comparable; with more
// rounds, later ones would meet a larger database.
BENCHMARK(applySync)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
