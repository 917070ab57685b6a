/*
 * Chooses, from a room's stored, synced or fetched events, the one the room list holds as its
 * last. Events pass newest first through readLastEvent, which notes those that came in clear,
 * decrypts them in place, lets bestLastEvent choose and adds the newest bump time.
 * findRoomLastEvent tries the store first and turns to the server only when that yields nothing
 * and the client is logged in. Nothing is kept between calls, so a caller with a last event
 * already in hand passes it as current and asks replacesLastEvent whether the result should take
 * its place.
 */
#include "core/rooms/list/room_last_events.h"

#include "core/rooms/list/room_preview.h"
#include "core/rooms/room_event_texts.h"
#include "core/rooms/timeline/event_fields.h"
#include "core/rooms/timeline/event_projection.h"
#include "core/utils/with_timeout.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"
#include "platform/matrix/timeline.h"

#include <set>
#include <unordered_set>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::StoredEvent;
using platform::matrix::TimelineItem;

constexpr int kStoredEventsRead = 15;
constexpr auto kServerRefreshLimit = std::chrono::seconds(10);

std::optional<Json> inferredPrevContentOf(const InferredPrevContent& inferred, const StoredEvent& event)
{
    const auto it = inferred.constFind(QString::fromStdString(event.eventId));
    return it == inferred.cend() ? std::nullopt : std::optional<Json>(*it);
}

// Goes by timestamp, not position, and skips edits and member events that do not bump. With a
// departure at 300 and a message at 200 the result is 200, although the departure may be the
// room's last event.
std::optional<QDateTime> newestBump(const std::vector<StoredEvent>& newestFirst)
{
    const InferredPrevContent inferred = inferMissingMembershipPrevContent(newestFirst);
    std::optional<qint64> newest;
    for (const StoredEvent& event : newestFirst)
        if ((!newest || event.originServerTs > *newest) && !isNonBumpingMemberEvent(event) && !editTarget(event)
            && isPreviewEvent(event, inferredPrevContentOf(inferred, event)))
            newest = event.originServerTs;
    return newest ? std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(*newest)) : std::nullopt;
}

std::vector<StoredEvent> newestFirst(std::vector<StoredEvent> oldestFirst)
{
    std::reverse(oldestFirst.begin(), oldestFirst.end());
    return oldestFirst;
}

// Parameters by value: the page may land after the time-out gave up on it.
QCoro::Task<void> fetchNewestPage(std::shared_ptr<platform::matrix::MatrixApi> api, std::string roomId,
                                  std::shared_ptr<std::vector<StoredEvent>> events)
{
    const Json page = co_await api->messages(roomId, std::nullopt, platform::matrix::Direction::Backward, kStoredEventsRead);
    for (const Json& raw : page.value("chunk", Json::array()))
        events->push_back(platform::matrix::parseEvent(raw));
}

QCoro::Task<std::optional<RoomLastEvent>> lastEventFromServer(platform::matrix::MatrixClient& client, std::string roomId)
{
    // Shared with the fetch, so that a page landing after the time-out still writes into a live
    // vector.
    auto events = std::make_shared<std::vector<StoredEvent>>();
    auto api = client.api();
    std::function<QCoro::Task<void>()> fetch = [api, roomId, events] { return fetchNewestPage(api, roomId, events); };
    co_await awaitWithin(std::move(fetch), kServerRefreshLimit);
    // The page comes as the server keeps it: wrapped in an encrypted room.
    if (const auto room = client.getRoomById(roomId))
        co_return readLastEvent(client, *room, std::move(*events));
    // Without the room there is nothing to decrypt with: the choice is made among the events as
    // they came, and neither a bump time nor the unencrypted mark is set.
    const std::optional<StoredEvent> best = bestLastEvent(*events);
    co_return best ? std::optional<RoomLastEvent>(RoomLastEvent{*best}) : std::nullopt;
}

std::optional<StoredEvent> storedEvent(platform::matrix::MatrixClient& client, const std::string& roomId,
                                       const std::string& eventId)
{
    // A failed read counts as a message not held; the edit that asked for it is then judged
    // without it.
    try {
        return client.database().event(roomId, eventId);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

// Times are compared with the best so far only, never with current, so the result can be older
// than current and replacesLastEvent has to decide. With candidates at 300 and 200 and a current
// event at 500, the result is the one at 300. On equal times the first one met stays.
std::optional<StoredEvent> bestLastEvent(const std::vector<StoredEvent>& events, const std::optional<StoredEvent>& current)
{
    const InferredPrevContent inferred = inferMissingMembershipPrevContent(events);
    std::optional<StoredEvent> best;
    for (const StoredEvent& event : events) {
        const StoredEvent* standing = best ? &*best : (current ? &*current : nullptr);
        if (best && event.originServerTs <= best->originServerTs)
            continue;
        if (isPreviewCandidate(event, standing, inferredPrevContentOf(inferred, event)))
            best = event;
    }
    return best;
}

// The comparison is strict: a previewing event at 500 stays against another at 500 and yields to
// one at 501. One that cannot preview the room yields whatever its time.
bool replacesLastEvent(const std::optional<StoredEvent>& current, const StoredEvent& best)
{
    return !current || !isPreviewEvent(*current, std::nullopt) || current->originServerTs < best.originServerTs;
}

void decryptInPlace(platform::matrix::MatrixClient& client, const platform::matrix::Room& room,
                    std::vector<StoredEvent>& events)
{
    // Null in an unencrypted room or without encryption support; read then only wraps the event.
    auto* encryption = room.state("m.room.encryption") ? client.encryption() : nullptr;
    const auto read = [&](StoredEvent event) {
        TimelineItem item;
        item.event = std::move(event);
        if (encryption && item.event.type == "m.room.encrypted") {
            try {
                item.decrypted = encryption->decrypt(room.id(), item.event);
            } catch (const std::exception&) {
                // Stays encrypted and previews as such.
            }
        }
        return item;
    };
    std::vector<TimelineItem> items;
    // Ids already at hand. Inserting an edit's target here keeps a message of this batch from
    // being read from the store, and a message with several edits from being read twice.
    std::set<std::string> held;
    for (StoredEvent& event : events) {
        held.insert(event.eventId);
        items.push_back(read(std::move(event)));
    }
    // An edit is judged against its message, among these or stored.
    std::vector<TimelineItem> judged = items;
    // Stored originals join only the judged copy, so they help to judge an edit but never come out
    // among the room's events.
    for (const TimelineItem& item : items)
        if (const auto target = editTarget(event_fields::effectiveEvent(item)); target && held.insert(*target).second)
            if (std::optional<StoredEvent> original = storedEvent(client, room.id(), *target))
                judged.push_back(read(std::move(*original)));
    const LatestEdits applied = collectLatestEdits(judged).latest;
    // The elements were moved from above, so the list is rebuilt in the same order. It can end up
    // shorter, even empty, and callers must allow for that.
    events.clear();
    for (const TimelineItem& item : items)
        if (StoredEvent readable = event_fields::readableEvent(item); !isUnappliedEdit(readable, applied))
            events.push_back(std::move(readable));
}

std::optional<RoomLastEvent> readLastEvent(platform::matrix::MatrixClient& client, const platform::matrix::Room& room,
                                           std::vector<StoredEvent> newestFirst, const std::optional<StoredEvent>& current)
{
    const bool encrypted = room.state("m.room.encryption").has_value();
    // Gathered before decryptInPlace: afterwards a decrypted event could no longer be told from
    // one that came in clear.
    std::unordered_set<std::string> unencrypted;
    for (const StoredEvent& event : newestFirst)
        if (isClearMessageInEncryptedRoom(event, encrypted))
            unencrypted.insert(event.eventId);
    decryptInPlace(client, room, newestFirst);
    std::optional<StoredEvent> best = bestLastEvent(newestFirst, current);
    if (!best)
        return std::nullopt;
    // Looked up before best is moved from in the return below, as the initializers there run left
    // to right.
    const bool notEncrypted = unencrypted.contains(best->eventId);
    return RoomLastEvent{std::move(*best), notEncrypted, newestBump(newestFirst)};
}

std::optional<RoomLastEvent> storedLastEvent(platform::matrix::MatrixClient& client, const platform::matrix::Room& room)
{
    try {
        // The stored events come oldest first and are turned round, as readLastEvent expects.
        return readLastEvent(client, room, newestFirst(room.latestEvents(kStoredEventsRead)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QCoro::Task<std::optional<RoomLastEvent>> findRoomLastEvent(platform::matrix::MatrixClient& client, std::string roomId)
{
    std::optional<RoomLastEvent> best;
    try {
        if (const auto room = client.getRoomById(roomId))
            best = storedLastEvent(client, *room);
    } catch (const std::exception&) {
        best.reset();
    }
    // An unknown room, a failed read and a store without a preview all arrive here empty and lead
    // to the server. Without a login the answer stays none.
    if (best || !client.isLogged())
        co_return best;
    try {
        co_return co_await lastEventFromServer(client, roomId);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

} // namespace tessaly::core
