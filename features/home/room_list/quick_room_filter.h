#pragma once

#include "core/rooms/list/room_info.h"

#include <QString>
#include <vector>

namespace tessaly::core {
class L10n;
}

namespace tessaly::features::home {

// The one-tap filters above the room list, in their order.
enum class QuickRoomFilter { all, unread, direct, groups, pinned, invites };

QString localizedLabel(QuickRoomFilter filter, const core::L10n& l10n);
// The text of a list that the filter left empty.
QString localizedEmptyMessage(QuickRoomFilter filter, const core::L10n& l10n);

// The badges next to the filters.
struct QuickRoomFilterCounts {
    int unreadCount = 0;
    int inviteCount = 0;

    bool operator==(const QuickRoomFilterCounts&) const = default;
    // An invitation counts as unread too.
    static QuickRoomFilterCounts from(const std::vector<core::RoomInfo>& rooms);
};

} // namespace tessaly::features::home
