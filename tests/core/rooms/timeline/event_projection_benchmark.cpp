// Projects 10,000 timeline events of one room, as an emission of a long open
// timeline does: relay messages and reactions first, then every shown event.
#include "core/rooms/people/viewer_peer_identity_store.h"
#include "core/rooms/timeline/event_projection.h"
#include "core/rooms/timeline/timeline_annotations.h"
#include "core/rooms/timeline/timeline_visibility.h"
#include "core/security/local_decrypted_message_store.h"
#include "platform/storage/preferences_store.h"
#include "tests/core/rooms/synced_rooms.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace tessaly;
using tessaly::testing::Json;

// With i running from 0 to 9,999, each remainder of i % 10 comes up 1,000 times: 1,000 replies,
// images, reactions and poll votes each, and 6,000 plain texts.
constexpr int kEvents = 10'000;

// The sender follows i % 7 and the kind i % 10. As 7 and 10 share no factor, each sender sends
// each kind of event within any 70 in a row.
std::vector<platform::matrix::TimelineItem> roomEvents()
{
    std::vector<platform::matrix::TimelineItem> items;
    for (int i = 0; i < kEvents; ++i) {
        const std::string sender = "@u" + std::to_string(i % 7) + ":x";
        Json content;
        std::string type = "m.room.message";
        switch (i % 10) {
        case 0:
            // A reply answers the event just before it, so i = 20 points at $e19, a plain text.
            // For i = 0 the target is $e-1, which is not in the list.
            content = {{"msgtype", "m.text"}, {"body", "> <@u1:x> hỏi\n\ncâu trả lời " + std::to_string(i)},
                       {"format", "org.matrix.custom.html"},
                       {"formatted_body", "<mx-reply><blockquote>hỏi</blockquote></mx-reply><p>câu <b>trả lời</b></p>"},
                       {"m.relates_to", {{"m.in_reply_to", {{"event_id", "$e" + std::to_string(i - 1)}}}}}};
            break;
        case 1:
            content = {{"msgtype", "m.image"}, {"body", "a.png"}, {"url", "mxc://hs/m" + std::to_string(i)},
                       {"info", {{"w", 800}, {"h", 600}, {"mimetype", "image/png"}, {"thumbnail_url", "mxc://hs/t"}}}};
            break;
        case 2:
            type = "m.reaction";
            // Each reaction goes to the reply that opens its block of ten: i = 12 reacts to $e10.
            content = {{"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", "$e" + std::to_string(i - 2)},
                                         {"key", "👍"}}}};
            break;
        case 3:
            // The vote is JSON inside the body, hence the escaped quotes. All votes name the poll
            // p, which no event in the list creates.
            content = {{"msgtype", "m.text"},
                       {"body", "🗳️ [POLL_VOTE]: {\"type\":\"poll_vote\",\"poll_id\":\"p\",\"selected_options\":[\"a\"]}"},
                       {"type", "poll_vote"}};
            break;
        default:
            content = {{"msgtype", "m.text"}, {"body", "tin nhắn bình thường số " + std::to_string(i)}};
        }
        platform::matrix::TimelineItem item;
        // Timestamps rise by one millisecond with i, so the list runs from oldest to newest and
        // the final sort has to turn it round.
        item.event = platform::matrix::parseEvent(
            Json{{"event_id", "$e" + std::to_string(i)}, {"type", type}, {"sender", sender},
                 {"origin_server_ts", 1'700'000'000'000 + i}, {"content", content}});
        items.push_back(std::move(item));
    }
    return items;
}

// The set-up before the loop and the clean-up after it are not timed; the time covers the loop
// body alone.
void projectTenThousandEvents(benchmark::State& state)
{
    QTemporaryDir dir;
    // The preferences file lies in dir, so the instance has to go before dir does; the last line
    // of the function sees to that.
    platform::PreferencesStore::setInstanceForTesting(
        std::make_unique<platform::PreferencesStore>(dir.filePath(QStringLiteral("prefs.ini"))));
    tessaly::testing::awaitTask(core::ViewerPeerIdentityStore::instance().loadForViewer(QStringLiteral("@me:x")));
    tessaly::testing::SyncedRooms rooms;
    Json members = Json::array();
    // The members are @u0 to @u6, the same seven that i % 7 yields, so each sender in the list has
    // a display name in the room.
    for (int i = 0; i < 7; ++i)
        members.push_back(tessaly::testing::memberEvent("$m" + std::to_string(i), "@u" + std::to_string(i) + ":x",
                                               {{"membership", "join"}, {"displayname", "Người " + std::to_string(i)}}));
    const platform::matrix::Room room = rooms.sync("!r:x", Json{{"state", {{"events", members}}}});
    const auto items = roomEvents();
    core::LocalDecryptedMessageStore store([] { return QStringLiteral("@me:x"); });
    // Warm caches, as every emission after the first finds them.
    const bool warm = state.range(0) != 0;
    // Caches and annotations live outside the loop, so a warm pass finds what the passes before it
    // left there.
    core::DecryptedEventCaches caches;
    core::TimelineAnnotations annotations;
    for (auto _ : state) {
        // A cold pass empties both first, and the time this takes counts towards its result. The
        // message store is kept in both modes.
        if (!warm) {
            caches.clear();
            annotations.clear();
        }
        // The context is built anew for each pass, so what it holds by value starts empty even
        // when warm; what it points to carries over.
        core::ProjectionContext context{QStringLiteral("@me:x"), QStringLiteral("!r:x"), &room, &rooms.client(),
                                        nullptr, &caches, &store, &annotations,
                                        [](const QString& mxc) { return std::optional(QStringLiteral("https://hs/") + mxc); },
                                        {}, {}};
        annotations.processReactions(items, context.ownUserId,
                                     [&](const QString& sender) { return core::senderDisplayName(sender, context); });
        core::processRelayMessages(items, context);
        std::vector<core::TimelineMessage> messages;
        // The item count is the upper limit for rows, so the vector does not grow while rows are
        // added.
        messages.reserve(items.size());
        for (const auto& item : items)
            if (core::isDisplayableEvent(item, context))
                messages.push_back(core::eventToMessage(item, context));
        // Without a use of the result the compiler could drop the work being measured.
        benchmark::DoNotOptimize(core::sortTimelineNewestFirst(std::move(messages)).data());
    }
    state.counters["events"] = kEvents;
    // The library may call this function several times to settle the number of iterations, so each
    // call puts the shared instances back.
    core::ViewerPeerIdentityStore::instance().resetMemory();
    platform::PreferencesStore::setInstanceForTesting(nullptr);
}

} // namespace

BENCHMARK(projectTenThousandEvents)->Arg(0)->Arg(1)->ArgName("warm")->Unit(benchmark::kMillisecond);
