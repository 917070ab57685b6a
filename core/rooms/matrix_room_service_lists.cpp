#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_social_service.h"
#include "core/notifications/notification_context_writer.h"
#include "core/rooms/face_directory_room.h"
#include "core/rooms/list/direct_chat_merge.h"
#include "core/rooms/list/direct_chats.h"
#include "core/rooms/list/room_info_cache_validity.h"
#include "core/rooms/list/room_last_events.h"
#include "core/rooms/list/room_preview.h"
#include "core/rooms/room_account_data.h"
#include "core/rooms/timeline/event_fields.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/timeline.h"

#include <algorithm>

namespace tessaly::core {
namespace {

using platform::matrix::Room;
using platform::matrix::StoredEvent;

bool listed(const std::string& membership)
{
    return membership == "join" || membership == "invite";
}

std::vector<NotificationContextRoom> notificationContextRooms(const std::vector<RoomInfo>& rooms)
{
    std::vector<NotificationContextRoom> contexts;
    contexts.reserve(rooms.size());
    for (const RoomInfo& room : rooms)
        contexts.push_back({room.roomId, room.name, room.avatarMxc, room.isDirectChat, room.isSpace});
    return contexts;
}

} // namespace

std::vector<RoomInfo> MatrixRoomService::getRooms(RoomListFilter filter)
{
    std::vector<RoomInfo> rooms;
    if (!session_.isLoggedIn())
        return rooms;
    setupListenersIfNeeded();
    for (const Room& room : client().rooms()) {
        if (listed(room.membership()) && applyFilter(room, filter))
            rooms.push_back(roomInfoFor(room));
    }
    rooms = mergeDirectChats(std::move(rooms), [this](const RoomInfo& info) { return directPeerIdOf(info.roomId); });
    return ChatRoomSorter::sort(std::move(rooms), roomList_.sortOptions);
}

QMetaObject::Connection MatrixRoomService::roomListStream(QObject* context,
                                                          std::function<void(const std::vector<RoomInfo>&)> listener)
{
    setupListenersIfNeeded();
    listener(getRooms());
    return connect(this, &MatrixRoomService::roomListChanged, context, std::move(listener));
}

std::optional<RoomInfo> MatrixRoomService::getRoomInfoById(const QString& roomId)
{
    if (roomId.isEmpty() || !session_.isLoggedIn())
        return std::nullopt;
    const auto room = getRoomById(roomId);
    if (!room)
        return std::nullopt;
    return roomInfoFor(*room);
}

RoomPushRuleState MatrixRoomService::getRoomPushRuleState(const QString& roomId, const std::optional<Room>& given)
{
    if (const auto cached = roomList_.pushRuleStateCache.constFind(roomId); cached != roomList_.pushRuleStateCache.cend())
        return *cached;
    const auto room = given ? given : getRoomById(roomId);
    if (!room)
        return RoomPushRuleState::notify;
    const auto rules = client().database().accountData("m.push_rules").value_or(nlohmann::ordered_json());
    const RoomPushRuleState state = roomPushRuleState(rules, room->id());
    roomList_.pushRuleStateCache.insert(roomId, state);
    return state;
}

std::optional<double> MatrixRoomService::resolveEffectiveFavouriteOrder(const Room& room)
{
    const bool tagged = hasFavouriteTag(room);
    return roomList_.effectiveFavouriteOrder(QString::fromStdString(room.id()), tagged,
                                             tagged ? favouriteTagOrder(room) : std::nullopt);
}

const ChatRoomSortOptions& MatrixRoomService::sortOptions() const
{
    return roomList_.sortOptions;
}

bool MatrixRoomService::roomListAtRest() const
{
    const auto due = [](const std::shared_ptr<QTimer>& timer) { return timer && timer->isActive(); };
    return !roomList_.emissionPending() && roomList_.heal.running() == 0 && !roomStateFlushTimer_.isActive() &&
           std::none_of(timelines_.emitTimers.cbegin(), timelines_.emitTimers.cend(), due);
}

void MatrixRoomService::setSortOptions(const ChatRoomSortOptions& options, bool emitList)
{
    if (options == roomList_.sortOptions)
        return;
    roomList_.sortOptions = options;
    if (emitList && session_.isLoggedIn())
        emitRoomList();
}

bool MatrixRoomService::applyFilter(const Room& room, RoomListFilter filter)
{
    if (isSocialFeedRoom(room) || isFaceDirectoryRoom(room))
        return false;
    switch (filter) {
    case RoomListFilter::directMessages:
        return isDirectChatRoom(room, roomList_.createdGroupRoomIds, session_.userId());
    case RoomListFilter::groups:
        return !isSpaceRoom(room) && !isDirectChatRoom(room, roomList_.createdGroupRoomIds, session_.userId());
    case RoomListFilter::all:
        break;
    }
    return !isSpaceRoom(room);
}

bool MatrixRoomService::isSocialFeedRoom(const Room& room)
{
    const QString roomId = QString::fromStdString(room.id());
    auto cached = roomList_.socialFeedRoomCache.constFind(roomId);
    if (cached == roomList_.socialFeedRoomCache.cend())
        cached = roomList_.socialFeedRoomCache.insert(roomId, MatrixSocialService::isSocialRoom(room));
    return *cached;
}

std::optional<QString> MatrixRoomService::directPeerIdOf(const QString& roomId)
{
    if (const auto cached = roomList_.directPeerIdCache.constFind(roomId); cached != roomList_.directPeerIdCache.cend())
        return *cached;
    const auto room = getRoomById(roomId);
    const auto peer = room ? getOtherUserIdInRoom(*room, session_.userId(), roomList_.createdGroupRoomIds) : std::nullopt;
    roomList_.directPeerIdCache.insert(roomId, peer);
    return peer;
}

RoomInfoSources MatrixRoomService::roomInfoSources(const Room& room)
{
    const QString roomId = QString::fromStdString(room.id());
    RoomInfoSources sources;
    sources.ownUserId = session_.userId().value_or(QString());
    sources.client = clientOrNull();
    sources.homeserver = sources.client ? sources.client->homeserver() : QUrl();
    sources.timeline = openTimeline(roomId);
    if (const auto last = roomList_.lastEvents.constFind(roomId); last != roomList_.lastEvents.cend())
        sources.lastEvent = *last;
    if (const auto messages = roomList_.cachedMessages.constFind(roomId); messages != roomList_.cachedMessages.cend())
        sources.cachedMessages = &*messages;
    sources.decryptedBodies = &roomList_.decryptedBodyCache;
    if (const auto created = roomList_.createdRoomAt.constFind(roomId); created != roomList_.createdRoomAt.cend())
        sources.createdAt = *created;
    sources.lastActivityByRoom = &roomList_.lastActivityByRoom;
    sources.createdGroupRoomIds = roomList_.createdGroupRoomIds;
    sources.favouriteOrder = resolveEffectiveFavouriteOrder(room);
    sources.isMuted = getRoomPushRuleState(roomId, room) == RoomPushRuleState::dontNotify;
    sources.healLastEvent = [this, room] { scheduleHealMissingLastEvent(room); };
    return sources;
}

const RoomInfo& MatrixRoomService::roomInfoFor(const Room& room)
{
    const QString roomId = QString::fromStdString(room.id());
    const RoomInfoSources sources = roomInfoSources(room);
    if (const auto cached = roomList_.roomInfoCache.constFind(roomId);
        cached != roomList_.roomInfoCache.cend() && isRoomInfoCacheValid(room, *cached, sources))
        return *cached;
    return *roomList_.roomInfoCache.insert(roomId, RoomInfo::fromRoom(room, sources));
}

void MatrixRoomService::scheduleHealMissingLastEvent(const Room& room)
{
    if (!session_.isLoggedIn() || room.membership() != "join")
        return;
    const auto counts = room.unreadNotifications();
    const bool unread = counts.notificationCount > 0 || counts.highlightCount > 0 || isMarkedUnread(room);
    roomList_.heal.schedule(QString::fromStdString(room.id()), unread);
}

QCoro::Task<void> MatrixRoomService::healRoomLastEvent(QString roomId)
{
    auto* client = clientOrNull();
    const int generation = session_.sessionGeneration();
    const int serviceGeneration = serviceGeneration_;
    const auto room = getRoomById(roomId);
    if (!client || !room || room->membership() != "join")
        co_return;
    const auto current = roomList_.lastEvents.constFind(roomId);
    if (current != roomList_.lastEvents.cend() && isPreviewEvent(*current, std::nullopt))
        co_return;
    const std::optional<StoredEvent> best = co_await findRoomLastEvent(*client, room->id());
    if (!best || clientOrNull() != client || session_.sessionGeneration() != generation ||
        serviceGeneration_ != serviceGeneration)
        co_return;
    roomList_.lastEvents.insert(roomId, *best);
    roomList_.roomInfoCache.remove(roomId);
    emitRoomList();
}

void MatrixRoomService::emitRoomList(bool immediate)
{
    if (!immediate) {
        roomList_.requestEmission();
        return;
    }
    roomList_.cancelEmission();
    publishRoomList();
}

void MatrixRoomService::publishRoomList()
{
    // Signed in without a client the list cannot be built; the next emission will.
    if (session_.isLoggedIn() && !session_.clientOrNull())
        return;
    const std::vector<RoomInfo> rooms = getRooms();
    // Notifications raised without the client take their room titles from these.
    NotificationContextWriter::instance().scheduleWrite(notificationContextRooms(rooms));
    Q_EMIT roomListChanged(rooms);
}

void MatrixRoomService::redecryptRoomListPreviews()
{
    auto* client = clientOrNull();
    if (!client)
        return;
    bool changed = false;
    for (auto it = roomList_.lastEvents.begin(); it != roomList_.lastEvents.end(); ++it) {
        if (it->type != "m.room.encrypted")
            continue;
        const auto room = getRoomById(it.key());
        if (!room)
            continue;
        std::vector<StoredEvent> last{*it};
        decryptInPlace(*client, *room, last);
        if (last.front().type == "m.room.encrypted")
            continue;
        *it = last.front();
        roomList_.roomInfoCache.remove(it.key());
        changed = true;
    }
    if (changed)
        emitRoomList();
}

void MatrixRoomService::syncRoomLastEventsFromSyncUpdate(const platform::matrix::SyncChanges& changes)
{
    auto* client = clientOrNull();
    if (!client)
        return;
    for (const auto& changed : changes.rooms) {
        if (changed.membership != "join" || changed.timeline.empty())
            continue;
        const QString roomId = QString::fromStdString(changed.roomId);
        const auto room = getRoomById(roomId);
        if (!room)
            continue;
        std::vector<StoredEvent> events(changed.timeline.rbegin(), changed.timeline.rend());
        decryptInPlace(*client, *room, events);
        const auto known = roomList_.lastEvents.constFind(roomId);
        const auto current = known == roomList_.lastEvents.cend() ? std::nullopt : std::optional<StoredEvent>(*known);
        const auto best = bestLastEvent(events, current);
        if (!best || !replacesLastEvent(current, *best))
            continue;
        roomList_.lastEvents.insert(roomId, *best);
        roomList_.roomInfoCache.remove(roomId);
    }
}

void MatrixRoomService::followTimelineInRoomList(const QString& roomId, const platform::matrix::Timeline& timeline)
{
    const auto room = getRoomById(roomId);
    if (!room)
        return;
    // Newest first, as read; echoes the server has not yet confirmed stand for nothing.
    std::vector<StoredEvent> events;
    const auto& items = timeline.items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->event.eventId.empty())
            continue;
        events.push_back(event_fields::readableEvent(*it));
    }
    const auto known = roomList_.lastEvents.constFind(roomId);
    const auto current = known == roomList_.lastEvents.cend() ? std::nullopt : std::optional<StoredEvent>(*known);
    const auto best = bestLastEvent(events, current);
    const bool lastChanged = best && replacesLastEvent(current, *best);
    if (lastChanged)
        roomList_.lastEvents.insert(roomId, *best);
    const auto cached = roomList_.roomInfoCache.constFind(roomId);
    const bool stale =
        cached != roomList_.roomInfoCache.cend() && !isRoomInfoCacheValid(*room, *cached, roomInfoSources(*room));
    if (!lastChanged && !stale)
        return;
    roomList_.roomInfoCache.remove(roomId);
    emitRoomList();
}

void MatrixRoomService::clearDirectCaches()
{
    roomList_.clearDirect();
}

void MatrixRoomService::onPushRulesChanged()
{
    // A mute set on another device must show here too.
    roomList_.pushRuleStateCache.clear();
}

void MatrixRoomService::dropRoomCaches(const QString& roomId)
{
    roomList_.dropRoom(roomId);
}

void MatrixRoomService::dropRoomStateCaches(const QString& roomId)
{
    roomList_.dropRoomState(roomId);
}

void MatrixRoomService::clearRoomListState()
{
    roomList_.clear();
}

} // namespace tessaly::core
