#pragma once

#include "core/providers/web_frame_providers.h"
#include "core/rooms/list/room_info.h"
#include "core/rooms/people/sliding_sync/sliding_room_list_controller.h"
#include "features/home/room_list/quick_room_filter.h"

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly::core {
class L10n;
}

namespace tessaly::features::home {

enum class RoomListEntryKind { header, room, spacer, placeholder };

// One row of a room list as the views draw it.
struct RoomListEntry {
    RoomListEntryKind kind = RoomListEntryKind::room;
    // A header's text.
    QString text;
    // An invitation header.
    bool invitation = false;
    core::RoomInfo room;
    core::SlidingRoomPlaceholder placeholder;
    // The row's time as the list shows it when it was built.
    QString timeText;

    // Stable across rebuilds: "room:" and the room id for rows.
    QString key() const;
    bool operator==(const RoomListEntry&) const = default;
};

// What a list keeps of its rooms.
struct RoomListQuery {
    QuickRoomFilter filter = QuickRoomFilter::all;
    // Trimmed and lower-cased.
    QString searchWords;
    // Set while a space is chosen: only these rooms are listed.
    std::optional<QSet<QString>> spaceRoomIds;
};

bool isInvitation(const core::RoomInfo& room);
bool matchesQuickFilter(const core::RoomInfo& room, QuickRoomFilter filter);
// The words in the title or in the last-message preview.
bool matchesSearch(const core::RoomInfo& room, const QString& words);
// The filter a section starts with.
QuickRoomFilter filterForSection(core::WebNavSection section);

// The desktop pane: invitations, pinned rooms and the rest, each under its
// header when more than one bucket is shown. The rooms come sorted.
std::vector<RoomListEntry> desktopRoomListEntries(const std::vector<core::RoomInfo>& sortedRooms,
                                                  const RoomListQuery& query, const core::L10n& l10n);
// The narrow list: the invitations first under their header, unless a
// search or the invites filter is on; placeholders pass only the all filter.
std::vector<RoomListEntry> mobileRoomListEntries(const std::vector<core::SlidingRoomListItem>& items,
                                                 const RoomListQuery& query, const core::L10n& l10n);

} // namespace tessaly::features::home
