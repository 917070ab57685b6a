/*
 * Turns room lists into the flat rows of the desktop and mobile lists: headers, rooms, spacers and
 * placeholders. Both builders first drop what the query rejects and then group the remainder,
 * keeping the given order within each group, so sorting is left to the caller. Entries hold their
 * own copies of the rooms, and key() derives an identity from an entry's content.
 */
#include "features/home/room_list/room_list_entries.h"

#include "core/l10n/app_localizations.h"
#include "core/utils/vietnamese_text.h"

#include <algorithm>
#include <iterator>

namespace tessaly::features::home {
namespace {

using core::RoomInfo;

RoomListEntry header(QString text, bool invitation = false)
{
    RoomListEntry entry;
    entry.kind = RoomListEntryKind::header;
    entry.text = std::move(text);
    entry.invitation = invitation;
    return entry;
}

// Leaves kind at its default; the entry passes for a room row only as long as that default is
// RoomListEntryKind::room.
RoomListEntry roomRow(const RoomInfo& room)
{
    RoomListEntry entry;
    entry.room = room;
    return entry;
}

// The text stays empty here; desktopRoomListEntries() fills it once the entry after the spacer is
// known.
RoomListEntry spacer()
{
    RoomListEntry entry;
    entry.kind = RoomListEntryKind::spacer;
    return entry;
}

bool keeps(const RoomInfo& room, const RoomListQuery& query)
{
    // Words, filter and space must all accept the room. An absent spaceRoomIds sets no limit,
    // while an empty one lets no room through.
    return matchesSearch(room, query.searchWords) && matchesQuickFilter(room, query.filter) &&
           (!query.spaceRoomIds || query.spaceRoomIds->contains(room.roomId));
}

void appendRows(std::vector<RoomListEntry>& entries, const std::vector<const RoomInfo*>& rooms)
{
    for (const RoomInfo* room : rooms)
        entries.push_back(roomRow(*room));
}

QString restHeader(QuickRoomFilter filter, int count, const core::L10n& l10n)
{
    switch (filter) {
    case QuickRoomFilter::direct:
        return l10n.directMessagesHeader(count);
    case QuickRoomFilter::groups:
        return l10n.groupChatsHeader(count);
    case QuickRoomFilter::unread:
        return l10n.unreadHeader(count);
    default:
        // Serves the filter all. Under invites and pinned the desktop list has a single section,
        // so no header is asked for.
        return l10n.allRoomsHeader(count);
    }
}

} // namespace

// The invitation header has a fixed key, so it remains the same entry when its text changes; other
// headers are known by their text. A placeholder and a room share the "room:" prefix, so a row
// keeps its key when the room with that id replaces its placeholder.
QString RoomListEntry::key() const
{
    switch (kind) {
    case RoomListEntryKind::header:
        return invitation ? QStringLiteral("invite-header") : QStringLiteral("header:") + text;
    case RoomListEntryKind::spacer:
        return QStringLiteral("spacer:") + text;
    case RoomListEntryKind::placeholder:
        return QStringLiteral("room:") + placeholder.roomId;
    case RoomListEntryKind::room:
        break;
    }
    return QStringLiteral("room:") + room.roomId;
}

bool isInvitation(const RoomInfo& room)
{
    return room.membership == QStringLiteral("invite");
}

bool matchesQuickFilter(const RoomInfo& room, QuickRoomFilter filter)
{
    switch (filter) {
    case QuickRoomFilter::all:
        return true;
    case QuickRoomFilter::unread:
        return isInvitation(room) || room.isUnread || room.unreadCount >= 1;
    case QuickRoomFilter::direct:
        return room.isDirectChat;
    case QuickRoomFilter::groups:
        // Direct and groups divide the rooms between them, invitations included.
        return !room.isDirectChat;
    case QuickRoomFilter::pinned:
        return room.isFavourite;
    case QuickRoomFilter::invites:
        return isInvitation(room);
    }
    return true;
}

bool matchesSearch(const RoomInfo& room, const QString& words)
{
    // A match in either the name or the last message is enough; a missing last message is searched
    // as empty text.
    return core::VietnameseText::matches(room.name, words) ||
           core::VietnameseText::matches(room.lastMessage.value_or(QString()), words);
}

QuickRoomFilter filterForSection(core::WebNavSection section)
{
    if (section == core::WebNavSection::directMessages)
        return QuickRoomFilter::direct;
    if (section == core::WebNavSection::groups)
        return QuickRoomFilter::groups;
    return QuickRoomFilter::all;
}

std::vector<RoomListEntry> desktopRoomListEntries(const std::vector<RoomInfo>& sortedRooms, const RoomListQuery& query,
                                                  const core::L10n& l10n)
{
    const QuickRoomFilter filter = query.filter;
    // Under invites and pinned all kept rooms go to rest, which then shows as a plain list without
    // headers.
    const bool invitationSection = filter != QuickRoomFilter::invites && filter != QuickRoomFilter::pinned;
    // Unread is left out, so favourites there stay among the other rooms in sorted order.
    const bool pinnedSection =
        filter == QuickRoomFilter::all || filter == QuickRoomFilter::direct || filter == QuickRoomFilter::groups;

    // These point into sortedRooms, which does not change during the call; appendRows() makes the
    // copies.
    std::vector<const RoomInfo*> invitations;
    std::vector<const RoomInfo*> pinned;
    std::vector<const RoomInfo*> rest;
    for (const RoomInfo& room : sortedRooms) {
        if (!keeps(room, query))
            continue;
        // Tested before the favourite mark, so a favourite invitation appears once, among the
        // invitations.
        if (invitationSection && isInvitation(room))
            invitations.push_back(&room);
        else if (pinnedSection && room.isFavourite)
            pinned.push_back(&room);
        else
            rest.push_back(&room);
    }

    // Under all, an invitation, a favourite and two other rooms give nine entries: header,
    // invitation, spacer, header, favourite, spacer, header and the two rooms.
    std::vector<RoomListEntry> entries;
    if (!invitations.empty()) {
        entries.push_back(header(l10n.newInvites(int(invitations.size())), true));
        appendRows(entries, invitations);
        // Added only when a section follows, so a spacer is never the last entry and the loop at
        // the end can take its text from the next one.
        if (!pinned.empty() || !rest.empty())
            entries.push_back(spacer());
    }
    if (!pinned.empty()) {
        entries.push_back(header(l10n.pinnedHeader(int(pinned.size()))));
        appendRows(entries, pinned);
        if (!rest.empty())
            entries.push_back(spacer());
    }
    if (!rest.empty()) {
        // Rooms that form the only section need no header to set them apart.
        if (!invitations.empty() || !pinned.empty())
            entries.push_back(header(restHeader(filter, int(rest.size()), l10n)));
        appendRows(entries, rest);
    }
    // Spacers are told apart by what follows them.
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        if (entries[i].kind == RoomListEntryKind::spacer)
            entries[i].text = entries[i + 1].key();
    return entries;
}

std::vector<RoomListEntry> mobileRoomListEntries(const std::vector<core::SlidingRoomListItem>& items,
                                                 const RoomListQuery& query, const core::L10n& l10n)
{
    const bool filtering = !query.searchWords.isEmpty() || query.filter != QuickRoomFilter::all;
    std::vector<RoomListEntry> kept;
    int invitationCount = 0;
    for (const core::SlidingRoomListItem& item : items) {
        if (const auto* placeholder = std::get_if<core::SlidingRoomPlaceholder>(&item)) {
            // A placeholder is tested by its name alone, so any filter other than all drops it,
            // whatever the search words are.
            if (filtering && (query.filter != QuickRoomFilter::all ||
                              !core::VietnameseText::matches(placeholder->displayName, query.searchWords)))
                continue;
            RoomListEntry entry;
            entry.kind = RoomListEntryKind::placeholder;
            entry.placeholder = *placeholder;
            kept.push_back(std::move(entry));
            continue;
        }
        const RoomInfo& room = std::get<core::SdkSlidingRoomListItem>(item).roomInfo;
        if (filtering && !keeps(room, query))
            continue;
        // Counts only invitations that were kept, so the number in the header agrees with the rows
        // under it.
        invitationCount += isInvitation(room);
        kept.push_back(roomRow(room));
    }
    // Search results and the invites filter keep the plain list in its given order, with no
    // header.
    if (invitationCount == 0 || !query.searchWords.isEmpty() || query.filter == QuickRoomFilter::invites)
        return kept;
    // The kind is tested first, so placeholders fall among the other rows.
    const auto invited = [](const RoomListEntry& entry) {
        return entry.kind == RoomListEntryKind::room && isInvitation(entry.room);
    };
    std::vector<RoomListEntry> entries;
    entries.push_back(header(l10n.newInvites(invitationCount), true));
    // Two passes keep the order within each part: a room, invitation 1, a placeholder and
    // invitation 2 become the header, invitations 1 and 2, the room and the placeholder.
    std::copy_if(kept.begin(), kept.end(), std::back_inserter(entries), invited);
    std::copy_if(kept.begin(), kept.end(), std::back_inserter(entries),
                 [&invited](const RoomListEntry& entry) { return !invited(entry); });
    return entries;
}

} // namespace tessaly::features::home
