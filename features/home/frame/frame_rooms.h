#pragma once

#include "core/providers/web_frame_providers.h"
#include "core/rooms/list/room_info.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace tessaly::features::home {

// The ids of the rooms a section lists, in the room list's order: direct
// rooms for direct messages, the others for groups, all of them elsewhere.
QStringList orderedRoomsForSection(const std::vector<core::RoomInfo>& rooms, core::WebNavSection section);

// The room one step forward or backward from the selected one, wrapping
// round; the first or the last when the selected room is not listed.
std::optional<QString> cycledRoom(const QStringList& rooms, const std::optional<QString>& selected, bool forward);

// The stored room when the section lists it, else the section's first room.
std::optional<QString> restoredRoom(const QStringList& rooms, const std::optional<QString>& stored);

} // namespace tessaly::features::home
