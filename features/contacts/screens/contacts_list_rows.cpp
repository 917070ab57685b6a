/*
 * Shared helpers for the contacts tabs: one makes the uniform row maps, the others pick joined
 * rooms by type and title through a single filter.
 */
#include "features/contacts/screens/contacts_list_rows.h"

#include "core/utils/vietnamese_text.h"

namespace tessaly::features::contacts {
namespace {

std::vector<core::RoomInfo> filterJoined(const std::vector<core::RoomInfo>& rooms, const QString& query, bool direct)
{
    // Folded, not trimmed: a trailing blank narrows the list as typed.
    const QString folded = core::VietnameseText::fold(query);
    std::vector<core::RoomInfo> kept;
    // Rooms with another membership, such as invitations, are left out. Both sides of the
    // comparison are folded, and the match may lie anywhere in the title.
    for (const core::RoomInfo& room : rooms)
        if (room.isDirectChat == direct && room.membership == u"join"
            && core::VietnameseText::fold(room.name).contains(folded))
            kept.push_back(room);
    return kept;
}

} // namespace

QVariantMap row(QStringView kind, QVariantMap fields)
{
    // Inserted last, so the kind argument replaces any "kind" already among the fields.
    fields.insert(QStringLiteral("kind"), kind.toString());
    return fields;
}

std::vector<core::RoomInfo> filterGroupRooms(const std::vector<core::RoomInfo>& rooms, const QString& query)
{
    return filterJoined(rooms, query, false);
}

std::vector<core::RoomInfo> filterDirectRooms(const std::vector<core::RoomInfo>& rooms, const QString& query)
{
    return filterJoined(rooms, query, true);
}

} // namespace tessaly::features::contacts
