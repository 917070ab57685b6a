/*
 * Builds the contacts and direct rooms that tests feed in and reduces results to lists of ids, so
 * an expected order can be written as plain strings.
 */
#pragma once

#include "core/rooms/list/room_info.h"
#include "core/rooms/people/users/contact_entry.h"
#include "core/utils/vietnamese_text.h"

#include <QList>
#include <QStringList>
#include <vector>

namespace tessaly::features::contacts::rows {

// A directory row as the known-contacts list builds it.
inline core::ContactEntry contact(const QString& name, const QString& userId)
{
    // The folded name is derived from the name given, so the two cannot disagree.
    return {userId, name, std::nullopt, false, core::VietnameseText::fold(name)};
}

// Order and duplicates are kept, which lets a comparison catch both.
inline QStringList userIds(const QList<core::ContactEntry>& entries)
{
    QStringList ids;
    for (const core::ContactEntry& entry : entries)
        ids.append(entry.userId);
    return ids;
}

inline QStringList roomIds(const std::vector<core::RoomInfo>& rooms)
{
    QStringList ids;
    for (const core::RoomInfo& room : rooms)
        ids.append(room.roomId);
    return ids;
}

// Without a peer the room still counts as a direct chat, which is the case the ranking tests need.
inline core::RoomInfo directRoom(const QString& roomId, const QString& name, const std::optional<QString>& peer)
{
    core::RoomInfo info;
    info.roomId = roomId;
    info.name = name;
    info.isDirectChat = true;
    info.directPeerUserId = peer;
    return info;
}

} // namespace tessaly::features::contacts::rows
