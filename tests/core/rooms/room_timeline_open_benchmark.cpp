// Opens a room whose store holds 10,000 events and times its first list:
// the timeline's stored page read and projected, as a chat shows on entry.
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/sync_changes.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tessaly;
using Json = nlohmann::ordered_json;

constexpr int kEvents = 10'000;
const std::string kRoomId = "!bench:localhost";

// Goes through parseEvent, so the seeded events have the shape of ones read from a server's JSON.
// A given state key is written even when empty: m.room.create passes "", while a message passes
// none and gets no state_key field.
platform::matrix::StoredEvent event(const std::string& id, const std::string& type, const std::string& sender,
                                    Json content, std::optional<std::string> stateKey = std::nullopt)
{
    Json json{{"event_id", id}, {"type", type}, {"sender", sender}, {"origin_server_ts", 1'700'000'000'000},
              {"content", std::move(content)}};
    if (stateKey)
        json["state_key"] = *stateKey;
    return platform::matrix::parseEvent(json);
}

// Builds the room in memory as one sync, the state first and then the whole timeline. Nothing here
// is sent to the server; the caller writes the result to the store.
platform::matrix::SyncChanges storedRoom(const std::string& ownUserId)
{
    platform::matrix::RoomChanges room;
    room.roomId = kRoomId;
    room.membership = "join";
    room.state.push_back(event("$create", "m.room.create", ownUserId, Json::object(), ""));
    for (int i = 0; i < 7; ++i) {
        // A member event names its member in the state key. Number 0 is the signed-in user, the
        // others run from @u1 to @u6.
        const std::string user = i == 0 ? ownUserId : "@u" + std::to_string(i) + ":localhost";
        room.state.push_back(event("$m" + std::to_string(i), "m.room.member", user,
                                   {{"membership", "join"}, {"displayname", "Người " + std::to_string(i)}}, user));
    }
    for (int i = 0; i < kEvents; ++i) {
        const std::string sender = "@u" + std::to_string(i % 7 + 1) + ":localhost";
        auto message = event("$e" + std::to_string(i), "m.room.message", sender,
                             {{"msgtype", "m.text"}, {"body", "tin nhắn số " + std::to_string(i)}});
        // event() gives every event the same timestamp. Adding the index makes message 9,999 the
        // newest, at 1,700,000,009,999 ms.
        message.originServerTs += i;
        room.timeline.push_back(std::move(message));
    }
    platform::matrix::SyncChanges sync;
    sync.nextBatch = "bench";
    sync.rooms.push_back(std::move(room));
    return sync;
}

void openRoomWithTenThousandStoredEvents(benchmark::State& state)
{
    testing::TestHomeserver server;
    if (server.url().isEmpty()) {
        state.SkipWithError("no devserver");
        return;
    }
    testing::SessionSandbox sandbox;
    auto& session = core::MatrixService::instance();
    core::RoomSessions::install(session);
    testing::awaitTask(session.initialize());
    testing::awaitTask(session.registerAccount(server.url().toString(),
                                               QString::fromStdString(testing::uniqueLocalpart("bench")),
                                               QStringLiteral("pw-bench-open")));
    auto& rooms = core::MatrixRoomService::instance(session);
    auto& client = session.client();
    // With the sync loop stopped, the room holds during the measurement just what applySync writes
    // next.
    testing::awaitTask(client.abortSync());
    client.database().applySync(storedRoom(*client.userId()));
    const QString roomId = QString::fromStdString(kRoomId);

    std::size_t shown = 0;
    for (auto _ : state) {
        // Untimed, so that a pass measures the opening. Without the disposal a later pass would
        // join the timeline left open by the one before.
        state.PauseTiming();
        rooms.disposeTimeline(roomId);
        state.ResumeTiming();
        // The first list is delivered inside listen(), so reading and projecting the page fall in
        // the timed part and shown is set when the call returns.
        auto listener = rooms.getTimelineStream(roomId).listen([&shown](const core::TimelineMessages& list) {
            shown = list.size();
        });
        benchmark::DoNotOptimize(shown);
    }
    if (shown == 0)
        state.SkipWithError("the room showed nothing");
    state.counters["shown"] = static_cast<double>(shown);
    testing::awaitTask(session.logout());
}

} // namespace

BENCHMARK(openRoomWithTenThousandStoredEvents)->Unit(benchmark::kMillisecond);
