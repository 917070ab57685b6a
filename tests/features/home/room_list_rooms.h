#pragma once

#include "core/rooms/list/room_info.h"

#include <QDateTime>
#include <QString>

namespace tessaly::features::home::list_fixtures {

// A joined room with the given id and name; the rest as each case sets it.
inline core::RoomInfo room(const char* id, const char* name)
{
    core::RoomInfo info;
    info.roomId = QString::fromUtf8(id);
    info.name = QString::fromUtf8(name);
    info.explicitRoomName = info.name;
    info.membership = QStringLiteral("join");
    return info;
}

inline core::RoomInfo invited(core::RoomInfo info)
{
    info.membership = QStringLiteral("invite");
    return info;
}

inline core::RoomInfo pinned(core::RoomInfo info)
{
    info.isFavourite = true;
    return info;
}

inline core::RoomInfo direct(core::RoomInfo info)
{
    info.isDirectChat = true;
    return info;
}

// Its last message that many minutes ago.
inline core::RoomInfo at(core::RoomInfo info, int minutesAgo)
{
    info.lastMessageTime = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
    info.lastActivityTime = info.lastMessageTime;
    return info;
}

inline core::RoomInfo unread(core::RoomInfo info, int count)
{
    info.unreadCount = count;
    info.isUnread = count > 0;
    return info;
}

} // namespace tessaly::features::home::list_fixtures
