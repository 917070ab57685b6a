#include "core/matrix/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

namespace tessaly::core {
namespace {

MatrixRoomService* current = nullptr;

} // namespace

MatrixRoomService::MatrixRoomService(MatrixService& session) : session_(session)
{
    bindListeners();
}

MatrixRoomService& MatrixRoomService::instance(MatrixService& session)
{
    static MatrixRoomService service(session);
    current = &service;
    return service;
}

MatrixRoomService* MatrixRoomService::existing()
{
    return current;
}

void MatrixRoomService::bindListeners()
{
    disconnect(syncConnection_);
    auto* client = session_.clientOrNull();
    if (!client)
        return;
    syncConnection_ = connect(client, &platform::matrix::MatrixClient::synced, this,
                              [this] { Q_EMIT roomListChanged(getRooms()); });
}

void MatrixRoomService::resetForNewAccount(bool rebindListeners)
{
    ++generation_;
    disconnect(syncConnection_);
    if (rebindListeners && session_.isLoggedIn())
        bindListeners();
    Q_EMIT roomListChanged(getRooms());
}

std::vector<RoomInfo> MatrixRoomService::getRooms() const
{
    std::vector<RoomInfo> rooms;
    auto* client = session_.clientOrNull();
    if (!client || !session_.isLoggedIn())
        return rooms;
    for (const auto& stored : client->database().rooms()) {
        const platform::matrix::Room room(client->database(), stored.roomId);
        rooms.push_back(RoomInfo{QString::fromStdString(stored.roomId), QString::fromStdString(room.name()),
                                 QString::fromStdString(stored.membership), 0, false});
    }
    return rooms;
}

std::optional<RoomInfo> MatrixRoomService::getRoomInfoById(const QString& roomId) const
{
    if (roomId.isEmpty())
        return std::nullopt;
    for (const RoomInfo& room : getRooms()) {
        if (room.roomId == roomId)
            return room;
    }
    return std::nullopt;
}

std::optional<platform::matrix::Room> MatrixRoomService::getRoomById(const QString& roomId) const
{
    auto* client = session_.clientOrNull();
    if (!client)
        return std::nullopt;
    try {
        return client->getRoomById(roomId.toStdString());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QCoro::Task<std::vector<platform::matrix::RoomMember>> MatrixRoomService::getRoomMembers(QString roomId)
{
    const auto room = getRoomById(roomId);
    co_return room ? room->members() : std::vector<platform::matrix::RoomMember>{};
}

} // namespace tessaly::core
