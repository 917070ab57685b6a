#pragma once

#include "core/rooms/list/room_info.h"

namespace tessaly::core {

// Whether a built record still shows the room as it is now; the sources are
// those a new build would get.
bool isRoomInfoCacheValid(const platform::matrix::Room& room, const RoomInfo& info, const RoomInfoSources& sources);

} // namespace tessaly::core
