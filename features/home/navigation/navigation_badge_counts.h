#pragma once

#include "core/rooms/list/room_info.h"

#include <QHash>
#include <QString>
#include <vector>

namespace tessaly::features::home {

// The unread counts of the navigation rail and the bottom navigation, from
// one pass over the room list: notification counts of joined rooms and one
// per pending invitation; spaces, rooms only marked unread and highlight
// counts play no part.
struct NavigationBadgeCounts {
    int all = 0;
    int direct = 0;
    int groups = 0;
    int invites = 0;
    // Joined rooms with a notification count, by room id.
    QHash<QString, int> unreadByRoom;

    static NavigationBadgeCounts count(const std::vector<core::RoomInfo>& rooms);
    // The unread total of a space's rooms; invitations never count.
    int spaceTotal(const std::vector<core::RoomInfo>& roomsInSpace) const;
};

// The count up to 99, "99+" from 100.
QString countBadgeText(int count);

} // namespace tessaly::features::home
