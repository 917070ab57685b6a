#pragma once

#include "platform/matrix/room.h"

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace tessaly::platform::matrix {

// What actually goes to the server for a room event.
struct OutgoingRoomEvent {
    std::string type;
    nlohmann::ordered_json content;
};

// The m.room.encrypted content for an event of the room.
using RoomEventEncryptor = std::function<QCoro::Task<nlohmann::ordered_json>(std::string type,
                                                                            nlohmann::ordered_json content)>;

// The event as it is in a room that never had m.room.encryption, else its
// encrypted form. Every message event sent to a room passes here; without an
// encryptor an encrypted room refuses, it never falls back to the clear.
QCoro::Task<OutgoingRoomEvent> outgoingRoomEvent(Room room, std::string type, nlohmann::ordered_json content,
                                                 RoomEventEncryptor encrypt);

} // namespace tessaly::platform::matrix
