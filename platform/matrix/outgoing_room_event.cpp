/*
 * Passes a room event through unchanged, or swaps in its encrypted form when the room has
 * encryption.
 */
#include "platform/matrix/outgoing_room_event.h"

#include <stdexcept>

namespace tessaly::platform::matrix {

QCoro::Task<OutgoingRoomEvent> outgoingRoomEvent(Room room, std::string type, nlohmann::ordered_json content,
                                                 RoomEventEncryptor encrypt)
{
    if (!room.encryption())
        co_return OutgoingRoomEvent{std::move(type), std::move(content)};
    // Thrown inside a coroutine, this reaches the caller when it awaits the task.
    if (!encrypt)
        throw std::runtime_error("encryption is not running, so nothing is sent to the encrypted room " + room.id());
    // The event's own type must go in here, as the result names only m.room.encrypted.
    nlohmann::ordered_json encrypted = co_await encrypt(std::move(type), std::move(content));
    co_return OutgoingRoomEvent{"m.room.encrypted", std::move(encrypted)};
}

} // namespace tessaly::platform::matrix
