/*
 * Holds what the room list remembers between builds, throttles its emissions and settles which
 * favourite order and activity time count. The drop and clear methods differ in how much they
 * forget, from one room's record to the whole account.
 */
#include "core/rooms/list/room_list_state.h"

#include <cmath>

namespace tessaly::core {
namespace {

// Orders closer than this are the same order written back by the server.
constexpr double kOrderTolerance = 0.000001;

} // namespace

RoomListState::RoomListState(RoomLastEventHeal::Job healJob, std::function<void()> emitDue) : heal(std::move(healJob))
{
    emitTimer_.setSingleShot(true);
    emitTimer_.setInterval(kEmitThrottleMs);
    QObject::connect(&emitTimer_, &QTimer::timeout, &emitTimer_, std::move(emitDue));
}

void RoomListState::requestEmission()
{
    // A running timer is not restarted, so a steady stream of requests cannot put the emission
    // off.
    if (!emitTimer_.isActive())
        emitTimer_.start();
}

void RoomListState::cancelEmission()
{
    emitTimer_.stop();
}

std::optional<double> RoomListState::effectiveFavouriteOrder(const QString& roomId, bool hasTag,
                                                             std::optional<double> serverOrder)
{
    if (!hasTag)
        return std::nullopt;
    const auto pending = favouriteOrderOverrides.constFind(roomId);
    if (pending == favouriteOrderOverrides.cend())
        return serverOrder;
    const double local = *pending;
    // The local order stands until the server's matches it. With 0.5 written here, a server order
    // of 0.25 still gives 0.5, while 0.5000001 ends the override.
    if (!serverOrder || !std::isfinite(local) || !std::isfinite(*serverOrder) ||
        std::abs(*serverOrder - local) >= kOrderTolerance)
        return local;
    favouriteOrderOverrides.remove(roomId);
    return serverOrder;
}

// Activity only moves forward; an equal or older time changes nothing and returns false.
bool RoomListState::noteBump(const QString& roomId, const std::optional<QDateTime>& bumpedAt)
{
    if (!bumpedAt)
        return false;
    const auto known = lastActivityByRoom.constFind(roomId);
    if (known != lastActivityByRoom.cend() && *known >= *bumpedAt)
        return false;
    lastActivityByRoom.insert(roomId, *bumpedAt);
    return true;
}

void RoomListState::dropRoom(const QString& roomId)
{
    // The last event and activity time stay, so the rebuilt record still has them.
    roomInfoCache.remove(roomId);
    directPeerIdCache.remove(roomId);
}

void RoomListState::dropRoomState(const QString& roomId)
{
    dropRoom(roomId);
    socialFeedRoomCache.remove(roomId);
}

void RoomListState::clearDirect()
{
    roomInfoCache.clear();
    directPeerIdCache.clear();
}

void RoomListState::clear()
{
    cachedMessages.clear();
    decryptedBodyCache.clear();
    createdGroupRoomIds.clear();
    createdRoomAt.clear();
    favouriteOrderOverrides.clear();
    roomInfoCache.clear();
    lastActivityByRoom.clear();
    directPeerIdCache.clear();
    pushRuleStateCache.clear();
    savedPushRules.clear();
    socialFeedRoomCache.clear();
    lastEvents.clear();
    // Goes together with lastEvents; otherwise the rooms would not be read from the store again.
    lastEventsReadFromStore.clear();
    heal.clear();
}

} // namespace tessaly::core
