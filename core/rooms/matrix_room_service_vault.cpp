/*
 * Tells whether a room is the signed-in user's personal vault by passing the room and the own user
 * id to isPersonalVaultRoom; without a client or a known room the answer is no.
 */
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/messages/message_copies.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

bool MatrixRoomService::isPersonalVault(const QString& roomId) const
{
    platform::matrix::MatrixClient* matrix = clientOrNull();
    if (!matrix)
        return false;
    const auto room = getRoomById(roomId);
    if (!room)
        return false;
    return core::isPersonalVaultRoom(*room, QString::fromStdString(matrix->userId().value_or(std::string())));
}

} // namespace tessaly::core
