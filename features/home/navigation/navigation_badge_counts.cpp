#include "features/home/navigation/navigation_badge_counts.h"

namespace tessaly::features::home {

NavigationBadgeCounts NavigationBadgeCounts::count(const std::vector<core::RoomInfo>& rooms)
{
    NavigationBadgeCounts counts;
    for (const core::RoomInfo& room : rooms) {
        if (room.isSpace)
            continue;
        int& byKind = room.isDirectChat ? counts.direct : counts.groups;
        if (room.membership == QStringLiteral("invite")) {
            ++counts.all;
            ++counts.invites;
            ++byKind;
        } else if (room.membership == QStringLiteral("join") && room.unreadCount > 0) {
            counts.all += room.unreadCount;
            byKind += room.unreadCount;
            counts.unreadByRoom.insert(room.roomId, room.unreadCount);
        }
    }
    return counts;
}

int NavigationBadgeCounts::spaceTotal(const std::vector<core::RoomInfo>& roomsInSpace) const
{
    int total = 0;
    for (const core::RoomInfo& room : roomsInSpace)
        total += unreadByRoom.value(room.roomId, 0);
    return total;
}

QString countBadgeText(int count)
{
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

} // namespace tessaly::features::home
