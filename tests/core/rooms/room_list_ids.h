#pragma once

#include "core/rooms/list/room_info.h"
#include "core/rooms/people/sliding_sync/sliding_room_list_controller.h"

#include <QStringList>
#include <variant>
#include <vector>

namespace tessaly::core {

// The rooms' ids in list order.
inline QStringList idsOf(const std::vector<RoomInfo>& rooms)
{
    QStringList ids;
    for (const RoomInfo& info : rooms)
        ids << info.roomId;
    return ids;
}

// The items' room ids in list order, placeholders marked with "*".
inline QStringList idsOf(const std::vector<SlidingRoomListItem>& items)
{
    QStringList ids;
    for (const auto& item : items)
        ids << std::visit([](const auto& shown) { return shown.roomId; }, item)
                   + (std::holds_alternative<SlidingRoomPlaceholder>(item) ? "*" : "");
    return ids;
}

} // namespace tessaly::core
