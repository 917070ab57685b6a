#pragma once

#include "core/rooms/list/room_info.h"

#include <functional>
#include <vector>

namespace tessaly::core {

// Each direct peer listed once: a joined room over an invite, then unread
// activity, then the later sort time; on a full tie the first met. Other
// records keep their place; the kept direct chats follow them in the order
// their peers were first met.
std::vector<RoomInfo> mergeDirectChats(std::vector<RoomInfo> rooms,
                                       const std::function<std::optional<QString>(const RoomInfo&)>& peerOf);

} // namespace tessaly::core
