/*
 * Builds the rooms' list records on demand, caches them and publishes the list. Syncs, open
 * timelines, heals and restored keys write the last events into the shared state and drop the
 * room's cached record; the next roomInfoFor rebuilds it from roomInfoSources. Emissions wait for
 * the state's timer unless immediate, and both ways end in publishRoomList, which asks the sources
 * for all rooms and announces them. Whoever changes something a record shows must drop that record
 * before emitting, or leave it to isRoomInfoCacheValid to notice.
 */
#include "core/rooms/list/room_list.h"

#include "core/social/matrix_social_service.h"
#include "core/notifications/notification_context_writer.h"
#include "core/rooms/face_directory_room.h"
#include "core/rooms/list/direct_chats.h"
#include "core/rooms/list/room_info_cache_validity.h"
#include "core/rooms/list/room_last_events.h"
#include "core/rooms/list/room_preview.h"
#include "core/rooms/room_account_data.h"
#include "core/rooms/timeline/event_fields.h"
#include "core/rooms/timeline/event_projection.h"
#include "core/services/startup_trace.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/timeline.h"

#include <unordered_set>

namespace tessaly::core {
namespace {

using platform::matrix::Room;
using platform::matrix::StoredEvent;

std::vector<NotificationContextRoom> notificationContextRooms(const std::vector<RoomInfo>& rooms)
{
    std::vector<NotificationContextRoom> contexts;
    contexts.reserve(rooms.size());
    for (const RoomInfo& room : rooms)
        contexts.push_back({room.roomId, room.name, room.avatarMxc, room.isDirectChat, room.isSpace});
    return contexts;
}

} // namespace

// Both callbacks capture this, so the list must stay at its address. The state is built before
// sources_, which they use; its constructor only stores them, and neither runs until construction
// is over.
RoomList::RoomList(std::unique_ptr<RoomListSources> sources)
    : state([this](QString roomId) { return healRoomLastEvent(std::move(roomId)); }, [this] { publishRoomList(); }),
      sources_(std::move(sources))
{
}

// A state saved here comes before the cached one, and that before the account data, so a change
// just made shows although the account's rules may not carry it yet.
RoomPushRuleState RoomList::pushRuleState(const QString& roomId, const std::optional<Room>& given)
{
    if (const auto saved = state.savedPushRules.constFind(roomId); saved != state.savedPushRules.cend())
        return saved->state;
    if (const auto cached = state.pushRuleStateCache.constFind(roomId); cached != state.pushRuleStateCache.cend())
        return *cached;
    const auto room = given ? given : sources_->room(roomId);
    // Not cached, so the rules are read once the room is known.
    if (!room)
        return RoomPushRuleState::notify;
    // Throws without a client; absent rules are read as a null JSON value.
    const auto rules =
        sources_->requireClient().database().accountData("m.push_rules").value_or(nlohmann::ordered_json());
    const RoomPushRuleState found = roomPushRuleState(rules, room->id());
    state.pushRuleStateCache.insert(roomId, found);
    return found;
}

std::optional<double> RoomList::effectiveFavouriteOrder(const Room& room)
{
    // The tag's order is read only when the tag is there; the state then chooses between it and an
    // order written here.
    const bool tagged = hasFavouriteTag(room);
    return state.effectiveFavouriteOrder(QString::fromStdString(room.id()), tagged,
                                         tagged ? favouriteTagOrder(room) : std::nullopt);
}

bool RoomList::applyFilter(const Room& room, RoomListFilter filter)
{
    // A social room the social screens cannot show or leave stays here, to be left.
    if ((isSocialFeedRoom(room) && MatrixSocialService::isSocialRoomKeptFromChats(room)) || isFaceDirectoryRoom(room))
        return false;
    // Direct chats and groups ask the same question with the same arguments, so a room that is not
    // a space falls under exactly one of the two.
    switch (filter) {
    case RoomListFilter::directMessages:
        return isDirectChatRoom(room, state.createdGroupRoomIds, sources_->ownUserId());
    case RoomListFilter::groups:
        return !isSpaceRoom(room) && !isDirectChatRoom(room, state.createdGroupRoomIds, sources_->ownUserId());
    case RoomListFilter::all:
        break;
    }
    return !isSpaceRoom(room);
}

// The answer is kept until dropRoomState or clear; dropRoom leaves it in place.
bool RoomList::isSocialFeedRoom(const Room& room)
{
    const QString roomId = QString::fromStdString(room.id());
    auto cached = state.socialFeedRoomCache.constFind(roomId);
    if (cached == state.socialFeedRoomCache.cend())
        cached = state.socialFeedRoomCache.insert(roomId, MatrixSocialService::isSocialRoom(room));
    return *cached;
}

std::optional<QString> RoomList::directPeerIdOf(const QString& roomId)
{
    if (const auto cached = state.directPeerIdCache.constFind(roomId); cached != state.directPeerIdCache.cend())
        return *cached;
    const auto room = sources_->room(roomId);
    const auto peer =
        room ? getOtherUserIdInRoom(*room, sources_->ownUserId(), state.createdGroupRoomIds) : std::nullopt;
    // Having no peer is remembered too, even when the room was not found, and holds until the
    // room's caches or the direct caches are dropped.
    state.directPeerIdCache.insert(roomId, peer);
    return peer;
}

// The result points into the state's cached messages, decrypted bodies and activity times. Use it
// at once and do not keep it across a change to those containers.
RoomInfoSources RoomList::roomInfoSources(const Room& room)
{
    const QString roomId = QString::fromStdString(room.id());
    RoomInfoSources sources;
    sources.ownUserId = sources_->ownUserId().value_or(QString());
    sources.client = sources_->client();
    sources.homeserver = sources.client ? sources.client->homeserver() : QUrl();
    sources.timeline = sources_->openTimeline(roomId);
    if (const auto last = state.lastEvents.constFind(roomId); last != state.lastEvents.cend()) {
        sources.lastEvent = last->event;
        sources.lastEventNotEncrypted = last->notEncrypted;
    }
    if (const auto messages = state.cachedMessages.constFind(roomId); messages != state.cachedMessages.cend())
        sources.cachedMessages = &*messages;
    sources.decryptedBodies = &state.decryptedBodyCache;
    if (const auto created = state.createdRoomAt.constFind(roomId); created != state.createdRoomAt.cend())
        sources.createdAt = *created;
    sources.lastActivityByRoom = &state.lastActivityByRoom;
    sources.createdGroupRoomIds = state.createdGroupRoomIds;
    sources.favouriteOrder = effectiveFavouriteOrder(room);
    sources.isMuted = pushRuleState(roomId, room) == RoomPushRuleState::dontNotify;
    // Holds its own copy of the room, so it does not depend on the caller's reference. It only
    // queues a heal; nothing is fetched while the record is being built.
    sources.healLastEvent = [this, room] { scheduleHealMissingLastEvent(room); };
    return sources;
}

// The reference points into roomInfoCache, and a later insert, removal or clear can invalidate it.
// Copy the record before asking for another room.
const RoomInfo& RoomList::roomInfoFor(const Room& room)
{
    const QString roomId = QString::fromStdString(room.id());
    // Must come before roomInfoSources, which copies the last event; otherwise the room's first
    // record would be built without it.
    readStoredLastEvent(room, roomId);
    const RoomInfoSources sources = roomInfoSources(room);
    if (const auto cached = state.roomInfoCache.constFind(roomId);
        cached != state.roomInfoCache.cend() && isRoomInfoCacheValid(room, *cached, sources))
        return *cached;
    return *state.roomInfoCache.insert(roomId, RoomInfo::fromRoom(room, sources));
}

void RoomList::readStoredLastEvent(const Room& room, const QString& roomId)
{
    // Read before the room's first row, so that the first list drawn has the
    // previews and the order a heal would otherwise bring a moment later.
    if (state.lastEvents.contains(roomId) || state.lastEventsReadFromStore.contains(roomId) ||
        room.membership() != "join")
        return;
    // Returns before the room is marked as read, so the store is still tried once a client is
    // there.
    auto* client = sources_->client();
    if (!client)
        return;
    // Marked whatever the read yields, so a room whose stored events hold no preview is not read
    // again for every record. Its last event then has to come from a sync, a timeline or a heal.
    state.lastEventsReadFromStore.insert(roomId);
    if (std::optional<RoomLastEvent> stored = storedLastEvent(*client, room)) {
        state.noteBump(roomId, stored->bumpedAt);
        state.lastEvents.insert(roomId, std::move(*stored));
    }
}

void RoomList::scheduleHealMissingLastEvent(const Room& room)
{
    if (!sources_->isLoggedIn() || room.membership() != "join")
        return;
    const auto counts = room.unreadNotifications();
    // Any one of the three is enough: no notifications but one highlight still puts the room at
    // the front of the heal queue.
    const bool unread = counts.notificationCount > 0 || counts.highlightCount > 0 || isMarkedUnread(room);
    state.heal.schedule(QString::fromStdString(room.id()), unread);
}

QCoro::Task<void> RoomList::healRoomLastEvent(QString roomId)
{
    // Client and generations are noted before the wait, to be compared after it.
    auto* client = sources_->client();
    const int generation = sources_->sessionGeneration();
    const int serviceGeneration = sources_->serviceGeneration();
    const auto room = sources_->room(roomId);
    if (!client || !room || room->membership() != "join")
        co_return;
    // The room may have gained a last event while it was queued; one that previews it makes the
    // fetch needless. This iterator must not be used after the wait below, during which the hash
    // can change.
    const auto current = state.lastEvents.constFind(roomId);
    if (current != state.lastEvents.cend() && isPreviewEvent(current->event, std::nullopt))
        co_return;
    const std::optional<RoomLastEvent> best = co_await findRoomLastEvent(*client, room->id());
    // The session may have ended or changed during the wait, and a result from the former one must
    // not enter the present list.
    if (!best || sources_->client() != client || sources_->sessionGeneration() != generation ||
        sources_->serviceGeneration() != serviceGeneration)
        co_return;
    state.noteBump(roomId, best->bumpedAt);
    state.lastEvents.insert(roomId, *best);
    // Dropped before the emission, so that the published list carries a rebuilt record.
    state.roomInfoCache.remove(roomId);
    emitRoomList();
}

void RoomList::emitRoomList(bool immediate)
{
    if (!immediate) {
        state.requestEmission();
        return;
    }
    // This emission covers the one still pending, which would only publish the same list again.
    state.cancelEmission();
    publishRoomList();
}

void RoomList::publishRoomList()
{
    // Signed in without a client the list cannot be built; the next emission will.
    if (sources_->isLoggedIn() && !sources_->sessionClient())
        return;
    const std::vector<RoomInfo> rooms = sources_->rooms();
    // Notifications raised without the client take their room titles from these.
    NotificationContextWriter::instance().scheduleWrite(notificationContextRooms(rooms));
    sources_->announce(rooms);
    StartupTrace::mark(QStringLiteral("roomListPublished"));
}

void RoomList::redecryptRoomListPreviews()
{
    auto* client = sources_->client();
    if (!client)
        return;
    bool changed = false;
    for (auto it = state.lastEvents.begin(); it != state.lastEvents.end();) {
        // Events that are already readable get no room here and are passed over without a lookup.
        const auto room = it->event.type == "m.room.encrypted" ? sources_->room(it.key()) : std::nullopt;
        if (!room) {
            ++it;
            continue;
        }
        // decryptInPlace works on a list, so the event goes in alone and comes back readable,
        // still encrypted or not at all.
        std::vector<StoredEvent> last{it->event};
        decryptInPlace(*client, *room, last);
        if (!last.empty() && last.front().type == "m.room.encrypted") {
            ++it;
            continue;
        }
        // Done while the iterator still stands on this room, as the erase below ends its use.
        state.roomInfoCache.remove(it.key());
        changed = true;
        // An edit its message would not take stands for nothing: the list heals the room's last event.
        if (last.empty()) {
            it = state.lastEvents.erase(it);
            continue;
        }
        // Only the event is replaced; the unencrypted mark and the bump time stay as they were
        // noted when it came.
        it->event = last.front();
        ++it;
    }
    if (changed)
        emitRoomList();
}

// Drops the records of the rooms it changes but publishes nothing; they are rebuilt when the list
// is next asked for.
void RoomList::syncRoomLastEventsFromSyncUpdate(const platform::matrix::SyncChanges& changes)
{
    auto* client = sources_->client();
    if (!client)
        return;
    for (const auto& changed : changes.rooms) {
        if (changed.membership != "join" || changed.timeline.empty())
            continue;
        const QString roomId = QString::fromStdString(changed.roomId);
        const auto room = sources_->room(roomId);
        if (!room)
            continue;
        const auto known = state.lastEvents.constFind(roomId);
        // A copy, since the insert below may invalidate what known points to.
        const auto current = known == state.lastEvents.cend() ? std::nullopt : std::optional<StoredEvent>(known->event);
        // The sync's timeline runs oldest first, hence the reverse iterators.
        const auto best = readLastEvent(*client, *room, {changed.timeline.rbegin(), changed.timeline.rend()}, current);
        if (!best)
            continue;
        // Noted before the last event is judged, since a room can move up while its last event
        // stays. With activity known at 300, a last event at 500 and a synced one at 400, the
        // activity becomes 400, the event at 500 stays, and the record is dropped for the new
        // time.
        const bool bumped = state.noteBump(roomId, best->bumpedAt);
        if (!replacesLastEvent(current, best->event)) {
            if (bumped)
                state.roomInfoCache.remove(roomId);
            continue;
        }
        state.lastEvents.insert(roomId, *best);
        state.roomInfoCache.remove(roomId);
    }
}

void RoomList::followTimelineInRoomList(const QString& roomId, const platform::matrix::Timeline& timeline,
                                        const LatestEdits& applied)
{
    const auto room = sources_->room(roomId);
    if (!room)
        return;
    // Newest first, as read; echoes the server has not yet confirmed stand for nothing, nor do edits left unapplied.
    std::vector<StoredEvent> events;
    std::unordered_set<std::string> unencrypted;
    const bool encrypted = room->state("m.room.encryption").has_value();
    const auto& items = timeline.items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->event.eventId.empty())
            continue;
        if (StoredEvent readable = event_fields::readableEvent(*it); !isUnappliedEdit(readable, applied)) {
            if (isClearItemInEncryptedRoom(*it, encrypted))
                unencrypted.insert(it->event.eventId);
            events.push_back(std::move(readable));
        }
    }
    const auto known = state.lastEvents.constFind(roomId);
    const auto current = known == state.lastEvents.cend() ? std::nullopt : std::optional<StoredEvent>(known->event);
    // The items were already made readable above, so the choice needs no decryptInPlace.
    const auto best = bestLastEvent(events, current);
    const bool lastChanged = best && replacesLastEvent(current, *best);
    // Stored without a bump time; the room's known activity is not touched here.
    if (lastChanged)
        state.lastEvents.insert(roomId, {*best, unencrypted.contains(best->eventId)});
    const auto cached = state.roomInfoCache.constFind(roomId);
    // Checked after the insert above, so the sources already hold the new last event and the
    // messages just cached. A room without a cached record cannot be stale.
    const bool stale =
        cached != state.roomInfoCache.cend() && !isRoomInfoCacheValid(*room, *cached, roomInfoSources(*room));
    // Timeline changes that the list does not show end here and cause no emission.
    if (!lastChanged && !stale)
        return;
    state.roomInfoCache.remove(roomId);
    emitRoomList();
}

void RoomList::clearDirectCaches()
{
    state.clearDirect();
}

void RoomList::onPushRulesChanged()
{
    // A mute set on another device must show here too.
    state.pushRuleStateCache.clear();
    // With nothing saved the rules are not needed, and requireClient, which throws without a
    // client, is not reached.
    if (state.savedPushRules.isEmpty())
        return;
    const auto rules =
        sources_->requireClient().database().accountData("m.push_rules").value_or(nlohmann::ordered_json());
    for (auto saved = state.savedPushRules.begin(); saved != state.savedPushRules.end();) {
        // A saved state goes as soon as the account's rules agree with it. If they do not, it
        // survives one change and goes at the next: muted here while the rules still say notify,
        // it is marked on the first call and erased on the second, whatever the rules say then.
        if (saved->outlivedASync || roomPushRuleState(rules, saved.key().toStdString()) == saved->state) {
            saved = state.savedPushRules.erase(saved);
        } else {
            saved->outlivedASync = true;
            ++saved;
        }
    }
}

void RoomList::dropRoomCaches(const QString& roomId)
{
    state.dropRoom(roomId);
}

// For changes that can alter what kind of room it is: unlike dropRoomCaches, this also forgets
// whether it is a social room.
void RoomList::dropRoomStateCaches(const QString& roomId)
{
    state.dropRoomState(roomId);
}

void RoomList::clearRoomListState()
{
    // Heals already running go on; healRoomLastEvent discards their result if the client or a
    // generation has changed by then.
    state.clear();
}

} // namespace tessaly::core
