#pragma once

#include "core/rooms/list/chat_room_sort_options.h"
#include "core/rooms/list/room_info.h"

#include <vector>

namespace tessaly::core {

// The one room order of every room list: invitations, then pinned rooms,
// then the rest by the options' mode; the room id decides last.
class ChatRoomSorter {
public:
    ChatRoomSorter() = delete;

    // A new list; the input is not changed.
    static std::vector<RoomInfo> sort(std::vector<RoomInfo> rooms, const ChatRoomSortOptions& options);
    // Negative when a goes first, positive when b does; 0 only for one room id.
    static int compare(const RoomInfo& a, const RoomInfo& b, const ChatRoomSortOptions& options);
    // The resolved title, or for a fallback title the stored name unless it is a bare room id.
    static QString effectiveTitle(const RoomInfo& room);
    // The activity time, else the last message's, else the epoch.
    static QDateTime effectiveTime(const RoomInfo& room);
};

} // namespace tessaly::core
