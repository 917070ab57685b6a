// Assembles the list of 1,000 rooms with warm record caches, as each emission
// does when a sync touched none of them: every cached record checked against
// its room, direct chats merged, the list sorted.
#include "core/rooms/list/chat_room_sorter.h"
#include "core/rooms/list/direct_chat_merge.h"
#include "core/rooms/list/room_info_cache_validity.h"
#include "core/rooms/list/room_last_events.h"
#include "tests/core/rooms/stored_room_fixture.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tessaly::core;
using tessaly::testing::Json;
using tessaly::testing::roomEvent;
using tessaly::testing::textEvent;

constexpr int kRooms = 1000;

// Keeps rooms, the sources their records were built from and the records themselves. The stored
// rooms come first, so they are destroyed after the Room handles taken from them.
struct WarmList {
    tessaly::testing::StoredRooms rooms;
    std::vector<tessaly::platform::matrix::Room> stored;
    std::vector<RoomInfoSources> sources;
    QHash<QString, RoomInfo> cache;

    WarmList()
    {
        for (int i = 0; i < kRooms; ++i) {
            const std::string id = "!room" + std::to_string(i) + ":hs";
            const Json state = Json::array({roomEvent("$c" + std::to_string(i), "m.room.create", "@me:hs", 1, Json::object(), ""),
                                            roomEvent("$n" + std::to_string(i), "m.room.name", "@me:hs", 2,
                                                      {{"name", "Phòng " + std::to_string(i)}}, "")});
            // Timestamps run from 1000 to 1999, one for each room, so no two rooms tie on the time
            // of their last message.
            const Json timeline = Json::array({textEvent("$m" + std::to_string(i), "@an:hs", 1000 + i, "tin nhắn")});
            stored.push_back(rooms.join(id, Json{{"state", {{"events", state}}}, {"timeline", {{"events", timeline}}}}));
            RoomInfoSources source;
            source.ownUserId = QStringLiteral("@me:hs");
            // The record is built from this source, and the same source is kept for the validity
            // check. A different last event or user could make a record look outdated.
            source.lastEvent = bestLastEvent(stored.back().latestEvents(1));
            cache.insert(QString::fromStdString(id), RoomInfo::fromRoom(stored.back(), source));
            sources.push_back(std::move(source));
        }
    }
};

void BM_AssembleWarmRoomList(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles on an
    // iteration count. The 1,000 rooms are stored once, outside the timed loop.
    static WarmList list;
    for (auto _ : state) {
        std::vector<RoomInfo> rooms;
        rooms.reserve(kRooms);
        for (size_t i = 0; i < list.stored.size(); ++i) {
            const RoomInfo& cached = list.cache[QString::fromStdString(list.stored[i].id())];
            // A record that fails the check would mean the run no longer measures a warm list, so
            // it is reported as an error instead of a time.
            if (!isRoomInfoCacheValid(list.stored[i], cached, list.sources[i]))
                state.SkipWithError("a warm record was rebuilt");
            rooms.push_back(cached);
        }
        // The merge takes its input by move, so the list is filled anew in each iteration. The
        // callback finds nothing for any room.
        rooms = mergeDirectChats(std::move(rooms), [](const RoomInfo&) { return std::nullopt; });
        benchmark::DoNotOptimize(ChatRoomSorter::sort(std::move(rooms), ChatRoomSortOptions{}));
    }
}
BENCHMARK(BM_AssembleWarmRoomList)->Unit(benchmark::kMillisecond);

// The same without the checks against the store: what the list costs once
// its records are known to be current.
void BM_MergeAndSortWarmRecords(benchmark::State& state)
{
    // A separate list from the one above, so either benchmark can be run alone.
    static WarmList list;
    for (auto _ : state) {
        std::vector<RoomInfo> rooms;
        rooms.reserve(kRooms);
        // A hash has no fixed order, so the records reach the sort in no particular sequence.
        for (const RoomInfo& cached : list.cache)
            rooms.push_back(cached);
        rooms = mergeDirectChats(std::move(rooms), [](const RoomInfo&) { return std::nullopt; });
        benchmark::DoNotOptimize(ChatRoomSorter::sort(std::move(rooms), ChatRoomSortOptions{}));
    }
}
BENCHMARK(BM_MergeAndSortWarmRecords)->Unit(benchmark::kMillisecond);

} // namespace
