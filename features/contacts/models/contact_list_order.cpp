/*
 * Filters and orders contacts and rooms, working on copies so that the caller's lists stay
 * untouched. Contacts are compared by their ready search key, while rooms first pass through
 * sortRooms(), which folds their titles. Orders by presence, time or member count fall back to the
 * name order on a tie, and the grouping modes only split the list in two.
 */
#include "features/contacts/models/contact_list_order.h"

#include "core/utils/vietnamese_text.h"

#include <algorithm>
#include <utility>

namespace tessaly::features::contacts {
namespace {

using core::ContactEntry;
using core::RoomInfo;
using core::VietnameseText;

// Plain code-unit order, no collation: the same on every machine.
bool contactBefore(const ContactEntry& a, const ContactEntry& b)
{
    // Equal names are decided by user id, so two different users never tie and their order does
    // not depend on the input.
    if (const int byName = a.searchKey.compare(b.searchKey))
        return byName < 0;
    return a.userId.compare(b.userId) < 0;
}

// A room with its folded title, folded once per sort rather than per comparison.
struct KeyedRoom {
    QString key;
    RoomInfo room;
};

bool roomBefore(const KeyedRoom& a, const KeyedRoom& b)
{
    if (const int byTitle = a.key.compare(b.key))
        return byTitle < 0;
    return a.room.roomId.compare(b.room.roomId) < 0;
}

template <class Before>
std::vector<RoomInfo> sortRooms(const std::vector<RoomInfo>& rooms, Before before)
{
    std::vector<KeyedRoom> keyed;
    keyed.reserve(rooms.size());
    // The rooms are copied in here and moved out again after the sort, so the input vector is
    // never changed.
    for (const RoomInfo& room : rooms)
        keyed.push_back({VietnameseText::fold(room.name), room});
    std::stable_sort(keyed.begin(), keyed.end(), before);
    std::vector<RoomInfo> sorted;
    sorted.reserve(keyed.size());
    for (KeyedRoom& entry : keyed)
        sorted.push_back(std::move(entry.room));
    return sorted;
}

// Each group keeps the arrival order.
template <class Test>
std::vector<RoomInfo> partitioned(std::vector<RoomInfo> rooms, Test first)
{
    std::stable_partition(rooms.begin(), rooms.end(), first);
    return rooms;
}

// Either sign is enough: a room flagged as unread with a count of 0 still belongs to the unread
// group.
bool isUnread(const RoomInfo& room)
{
    return room.isUnread || room.unreadCount > 0;
}

// The lowest own power level that puts a room in the managed group; 50 itself counts, 49 does not.
constexpr int kManagingPowerLevel = 50;

QList<ContactEntry> byRecentContact(const QList<ContactEntry>& entries, const std::vector<RoomInfo>& directRooms)
{
    // A later room of the same peer replaces an earlier one.
    QHash<QString, const RoomInfo*> roomOf;
    // The hash keeps addresses of elements in directRooms, so that vector must stay alive and
    // unmodified until the sort below has finished.
    for (const RoomInfo& room : directRooms) {
        if (room.directPeerUserId)
            roomOf.insert(*room.directPeerUserId, &room);
    }
    QList<ContactEntry> sorted = entries;
    // Contacts with a direct room come first, among them those with a message time, newest first,
    // and then by name. With A at time 200, B at 100, C with a room but no time and D without a
    // room, the result is A, B, C, D.
    std::stable_sort(sorted.begin(), sorted.end(), [&roomOf](const ContactEntry& a, const ContactEntry& b) {
        const RoomInfo* roomA = roomOf.value(a.userId);
        const RoomInfo* roomB = roomOf.value(b.userId);
        if (bool(roomA) != bool(roomB))
            return bool(roomA);
        // Past the check above, either both contacts have a room or neither has, so testing roomA
        // also covers roomB.
        if (roomA) {
            const auto& timeA = roomA->lastMessageTime;
            const auto& timeB = roomB->lastMessageTime;
            if (timeA.has_value() != timeB.has_value())
                return timeA.has_value();
            if (timeA && *timeA != *timeB)
                return *timeA > *timeB;
        }
        return contactBefore(a, b);
    });
    return sorted;
}

} // namespace

int presenceRank(const PresenceSnapshot& presence, const QString& userId)
{
    const auto found = presence.constFind(userId);
    if (found == presence.cend())
        return 3;
    switch (found->kind) {
    case core::PresenceKind::online:
        return 0;
    case core::PresenceKind::away:
        return 1;
    case core::PresenceKind::offline:
        return 2;
    case core::PresenceKind::unknown:
    case core::PresenceKind::membershipOverride:
        break;
    }
    // Kinds that break out of the switch end here too, so an unknown presence sorts like a missing
    // one, after offline.
    return 3;
}

QList<ContactEntry> filterContacts(const QList<ContactEntry>& entries, const QString& query)
{
    // Only the query is folded; searchKey is matched as it stands, so it must already hold text
    // folded the same way. The match may start anywhere in the name.
    const QString folded = VietnameseText::fold(query).trimmed();
    if (folded.isEmpty())
        return entries;
    QList<ContactEntry> kept;
    for (const ContactEntry& entry : entries) {
        if (entry.searchKey.contains(folded))
            kept.append(entry);
    }
    return kept;
}

QList<ContactEntry> sortContacts(const QList<ContactEntry>& entries, ContactSortMode mode,
                                 const PresenceSnapshot& presence, const std::vector<RoomInfo>& directRooms)
{
    if (mode == ContactSortMode::recentContact)
        return byRecentContact(entries, directRooms);
    QList<ContactEntry> sorted = entries;
    if (mode == ContactSortMode::onlineFirst) {
        std::stable_sort(sorted.begin(), sorted.end(), [&presence](const ContactEntry& a, const ContactEntry& b) {
            const int rankA = presenceRank(presence, a.userId);
            const int rankB = presenceRank(presence, b.userId);
            return rankA != rankB ? rankA < rankB : contactBefore(a, b);
        });
        return sorted;
    }
    // Every mode without a branch above, such as recent or unreadFirst, ends in name order for
    // contacts.
    std::stable_sort(sorted.begin(), sorted.end(), contactBefore);
    return sorted;
}

std::vector<RoomInfo> sortDirectRooms(const std::vector<RoomInfo>& rooms, ContactSortMode mode,
                                      const PresenceSnapshot& presence)
{
    switch (mode) {
    case ContactSortMode::unreadFirst:
        return partitioned(rooms, isUnread);
    case ContactSortMode::nameAscending:
        return sortRooms(rooms, roomBefore);
    case ContactSortMode::onlineFirst: {
        const auto rank = [&presence](const RoomInfo& room) {
            // A room without a known peer gets the rank presenceRank() gives a user without an
            // entry, so both mix by title at the end.
            return room.directPeerUserId ? presenceRank(presence, *room.directPeerUserId) : 3;
        };
        return sortRooms(rooms, [&rank](const KeyedRoom& a, const KeyedRoom& b) {
            const int rankA = rank(a.room);
            const int rankB = rank(b.room);
            return rankA != rankB ? rankA < rankB : roomBefore(a, b);
        });
    }
    default:
        // recent and every mode the tab does not know: the room service's own order.
        return rooms;
    }
}

std::vector<RoomInfo> sortGroupRooms(const std::vector<RoomInfo>& rooms, ContactSortMode mode)
{
    switch (mode) {
    case ContactSortMode::unreadFirst:
        return partitioned(rooms, isUnread);
    case ContactSortMode::nameAscending:
        return sortRooms(rooms, roomBefore);
    case ContactSortMode::memberCountDescending:
        // Rooms with a known member count go first, largest first, and the title settles equal
        // counts. Counts of 5, none and 12 come out as 12, 5, none.
        return sortRooms(rooms, [](const KeyedRoom& a, const KeyedRoom& b) {
            const auto& countA = a.room.joinedMemberCount;
            const auto& countB = b.room.joinedMemberCount;
            if (countA.has_value() != countB.has_value())
                return countA.has_value();
            if (countA && *countA != *countB)
                return *countA > *countB;
            return roomBefore(a, b);
        });
    case ContactSortMode::managedFirst:
        return partitioned(rooms, [](const RoomInfo& room) { return room.ownPowerLevel >= kManagingPowerLevel; });
    // Modes that make no sense for groups, such as onlineFirst, keep the input order just as
    // recent does.
    default:
        return rooms;
    }
}

} // namespace tessaly::features::contacts
