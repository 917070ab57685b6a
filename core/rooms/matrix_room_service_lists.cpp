/*
 * Builds the list of rooms that listeners receive and answers questions about single rooms from
 * the same state. ListSources is how the list code reaches the session, the client and the
 * service: it gets its rooms from getRooms and passes finished lists to announce, which emits
 * roomListChanged. getRooms filters, merges direct chats and then sorts. Both getRooms and
 * roomListStream bind the sync listeners if that has not happened yet.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/list/direct_chat_merge.h"
#include "core/rooms/list/direct_chats.h"
#include "platform/matrix/matrix_client.h"

#include <algorithm>

namespace tessaly::core {
namespace {

using platform::matrix::Room;

// Joined rooms and invitations are listed; a room that was left, or that the user is banned from,
// is not, even while the client still holds it.
bool listed(const std::string& membership)
{
    return membership == "join" || membership == "invite";
}

} // namespace

// The session and the service as the room list reads them.
class MatrixRoomService::ListSources : public RoomListSources {
public:
    explicit ListSources(MatrixRoomService& service) : service_(service) {}

    bool isLoggedIn() override { return service_.session_.isLoggedIn(); }
    std::optional<QString> ownUserId() override { return service_.session_.userId(); }
    platform::matrix::MatrixClient* sessionClient() override { return service_.session_.clientOrNull(); }
    platform::matrix::MatrixClient* client() override { return service_.clientOrNull(); }
    platform::matrix::MatrixClient& requireClient() override { return service_.client(); }
    int sessionGeneration() override { return service_.session_.sessionGeneration(); }
    int serviceGeneration() override { return service_.serviceGeneration_; }
    std::optional<Room> room(const QString& roomId) override { return service_.getRoomById(roomId); }
    platform::matrix::Timeline* openTimeline(const QString& roomId) override { return service_.openTimeline(roomId); }
    std::vector<RoomInfo> rooms() override { return service_.getRooms(); }
    void announce(const std::vector<RoomInfo>& rooms) override { Q_EMIT service_.roomListChanged(rooms); }

private:
    MatrixRoomService& service_;
};

std::unique_ptr<RoomListSources> MatrixRoomService::makeListSources()
{
    return std::make_unique<ListSources>(*this);
}

std::vector<RoomInfo> MatrixRoomService::getRooms(RoomListFilter filter)
{
    std::vector<RoomInfo> rooms;
    if (!session_.isLoggedIn())
        return rooms;
    // Comes after the login check, since the loop below needs a client. Reading the list is thus
    // enough to start the listeners.
    setupListenersIfNeeded();
    for (const Room& room : client().rooms()) {
        if (listed(room.membership()) && roomList_.applyFilter(room, filter))
            rooms.push_back(roomList_.roomInfoFor(room));
    }
    // Merging comes before sorting, so the sort places the entries that are left after the merge
    // and not the separate rooms behind them.
    rooms = mergeDirectChats(std::move(rooms),
                             [this](const RoomInfo& info) { return roomList_.directPeerIdOf(info.roomId); });
    return ChatRoomSorter::sort(std::move(rooms), roomList_.state.sortOptions);
}

bool MatrixRoomService::awaitsFirstSync() const
{
    // The flag alone is not enough: without a client there is no sync to wait for, and the answer
    // is false.
    return firstSyncPending_ && clientOrNull();
}

QMetaObject::Connection MatrixRoomService::roomListStream(QObject* context,
                                                          std::function<void(const std::vector<RoomInfo>&)> listener)
{
    setupListenersIfNeeded();
    // The listener gets the current list at once and need not wait for the next change. This call
    // must stay ahead of the connect, which moves the listener away.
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
    return roomList_.roomInfoFor(*room);
}

bool MatrixRoomService::isDirectChat(const Room& room) const
{
    return isDirectChatRoom(room, roomList_.state.createdGroupRoomIds, session_.userId());
}

std::optional<QString> MatrixRoomService::otherUserIdInRoom(const Room& room,
                                                            const std::optional<QString>& ownUserId) const
{
    // An ID given by the caller wins, and the session's own is used only when none was given.
    return getOtherUserIdInRoom(room, ownUserId ? ownUserId : session_.userId(), roomList_.state.createdGroupRoomIds);
}

RoomPushRuleState MatrixRoomService::getRoomPushRuleState(const QString& roomId, const std::optional<Room>& given)
{
    return roomList_.pushRuleState(roomId, given);
}

std::optional<double> MatrixRoomService::resolveEffectiveFavouriteOrder(const Room& room)
{
    return roomList_.effectiveFavouriteOrder(room);
}

const ChatRoomSortOptions& MatrixRoomService::sortOptions() const
{
    return roomList_.state.sortOptions;
}

bool MatrixRoomService::roomListAtRest() const
{
    const auto due = [](const std::shared_ptr<QTimer>& timer) { return timer && timer->isActive(); };
    // True when none of the work tracked here is still due: no list emission, running heal, room
    // state flush, reprojection or timeline timer. A null timer counts as not due. The answer
    // holds only for this moment, as the next sync can start such work again.
    return !roomList_.state.emissionPending() && roomList_.state.heal.running() == 0
        && !roomStateFlushTimer_.isActive() && !keys_->reprojectionDue()
        && std::none_of(timelines_.emitTimers.cbegin(), timelines_.emitTimers.cend(), due);
}

void MatrixRoomService::setSortOptions(const ChatRoomSortOptions& options, bool emitList)
{
    // Setting the same options again causes no emission. Different ones are stored even when
    // nothing is emitted, because emitList is false or nobody is logged in, and the next getRooms
    // sorts by them.
    if (options == roomList_.state.sortOptions)
        return;
    roomList_.state.sortOptions = options;
    if (emitList && session_.isLoggedIn())
        roomList_.emitRoomList();
}

} // namespace tessaly::core
