#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/chat_room_sorter.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

namespace tessaly::core {
namespace {

bool listed(const std::string& membership)
{
    return membership == "join" || membership == "invite";
}

} // namespace

RoomInfoInputs MatrixRoomService::roomInfoInputs() const
{
    auto& store = session_.client().database();
    return RoomInfoInputs{session_.userId().value_or(QString()),
                          store.accountData("m.direct").value_or(nlohmann::ordered_json()),
                          store.accountData("m.push_rules").value_or(nlohmann::ordered_json()),
                          [this](const QString& mxc) { return session_.mxcToNullableHttpUrl(mxc); }};
}

std::vector<RoomInfo> MatrixRoomService::getRooms() const
{
    std::vector<RoomInfo> rooms;
    if (!session_.isLoggedIn())
        return rooms;
    const RoomInfoInputs inputs = roomInfoInputs();
    for (const auto& room : session_.client().rooms()) {
        if (!listed(room.membership()))
            continue;
        RoomInfo info = buildRoomInfo(room, inputs);
        if (!info.isSpace)
            rooms.push_back(std::move(info));
    }
    return ChatRoomSorter::sort(std::move(rooms), ChatRoomSortOptions{});
}

QMetaObject::Connection MatrixRoomService::roomListStream(QObject* context,
                                                          std::function<void(const std::vector<RoomInfo>&)> listener)
{
    listener(getRooms());
    return connect(this, &MatrixRoomService::roomListChanged, context, std::move(listener));
}

std::optional<RoomInfo> MatrixRoomService::getRoomInfoById(const QString& roomId) const
{
    if (roomId.isEmpty() || !session_.isLoggedIn())
        return std::nullopt;
    const auto room = getRoomById(roomId);
    if (!room)
        return std::nullopt;
    return buildRoomInfo(*room, roomInfoInputs());
}

void MatrixRoomService::emitRoomList(bool)
{
    Q_EMIT roomListChanged(getRooms());
}

void MatrixRoomService::clearDirectCaches() {}
void MatrixRoomService::onPushRulesChanged() {}
void MatrixRoomService::dropRoomCaches(const QString&) {}
void MatrixRoomService::dropRoomStateCaches(const QString&) {}
void MatrixRoomService::syncRoomLastEventsFromSyncUpdate(const platform::matrix::SyncChanges&) {}
void MatrixRoomService::clearRoomListState() {}

} // namespace tessaly::core
