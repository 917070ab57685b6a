#pragma once

#include "core/rooms/list/room_info.h"

#include <QString>
#include <optional>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::core {

// What the chat screen shows of a room, so that an event which changes
// none of it leaves an equal snapshot: every RoomInfo value but the raw
// last event id and time (which move with every event), then three values
// of the client library's room. A missing RoomInfo or room gives none.
struct ChatRoomInfoSnapshot {
    std::optional<RoomInfo> info;
    std::optional<QString> roomMembership;
    std::optional<QString> roomCanonicalAlias;
    std::optional<QString> roomDisplayName;

    static ChatRoomInfoSnapshot of(const std::optional<RoomInfo>& info,
                                   const std::optional<platform::matrix::Room>& room);
    bool operator==(const ChatRoomInfoSnapshot&) const = default;
};

} // namespace tessaly::core
