#pragma once

#include "core/rooms/room_info.h"

#include <vector>

namespace tessaly::core {

enum class ChatRoomSortMode { latestActivity, unreadFirst };

struct ChatRoomSortOptions {
    ChatRoomSortMode mode = ChatRoomSortMode::latestActivity;
    bool keepPinnedOrder = true;
    bool deprioritizeMuted = false;
    bool operator==(const ChatRoomSortOptions&) const = default;
};

// The room list order: invites, then favourites, then the rest by the mode.
class ChatRoomSorter {
public:
    ChatRoomSorter() = delete;

    static std::vector<RoomInfo> sort(std::vector<RoomInfo> rooms, const ChatRoomSortOptions& options);
    // True when a goes before b.
    static bool compare(const RoomInfo& a, const RoomInfo& b, const ChatRoomSortOptions& options);
};

} // namespace tessaly::core
