/*
 * Filters the room list by section and picks an id from the result, to step through rooms or to
 * restore one; the functions keep no state.
 */
#include "features/home/frame/frame_rooms.h"

namespace tessaly::features::home {

QStringList orderedRoomsForSection(const std::vector<core::RoomInfo>& rooms, core::WebNavSection section)
{
    QStringList ids;
    for (const auto& room : rooms) {
        if (section == core::WebNavSection::directMessages && !room.isDirectChat)
            continue;
        if (section == core::WebNavSection::groups && room.isDirectChat)
            continue;
        ids << room.roomId;
    }
    return ids;
}

std::optional<QString> cycledRoom(const QStringList& rooms, const std::optional<QString>& selected, bool forward)
{
    if (rooms.isEmpty())
        return std::nullopt;
    // No selection and an unlisted one both end up as -1.
    const qsizetype at = selected ? rooms.indexOf(*selected) : -1;
    if (at < 0)
        return forward ? rooms.first() : rooms.last();
    const qsizetype count = rooms.size();
    // Adding count - 1 steps back without a negative remainder: with 4 rooms, back from 0 is (0 +
    // 3) % 4 = 3.
    return rooms.at((at + (forward ? 1 : count - 1)) % count);
}

std::optional<QString> restoredRoom(const QStringList& rooms, const std::optional<QString>& stored)
{
    if (stored && !stored->isEmpty() && rooms.contains(*stored))
        return *stored;
    if (rooms.isEmpty())
        return std::nullopt;
    return rooms.first();
}

} // namespace tessaly::features::home
