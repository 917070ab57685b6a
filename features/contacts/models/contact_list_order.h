#pragma once

#include "core/rooms/list/room_info.h"
#include "core/rooms/people/presence/presence_presentation.h"
#include "core/rooms/people/users/contact_entry.h"
#include "features/contacts/models/contact_sort_mode.h"

#include <QHash>
#include <QList>
#include <QString>
#include <vector>

namespace tessaly::features::contacts {

// The cached presence of some users; a user without a cached value has no entry.
using PresenceSnapshot = QHash<QString, core::PresencePresentation>;

// Online 0, away 1, offline 2; any other kind and no entry 3.
int presenceRank(const PresenceSnapshot& presence, const QString& userId);

// Each returns a new list and leaves its input as it was.

// The entries whose folded name holds the folded, trimmed query, in input
// order; a blank query keeps every entry.
QList<core::ContactEntry> filterContacts(const QList<core::ContactEntry>& entries, const QString& query);
// directRooms: the user's joined direct rooms, for the recent-contact order.
QList<core::ContactEntry> sortContacts(const QList<core::ContactEntry>& entries, ContactSortMode mode,
                                       const PresenceSnapshot& presence,
                                       const std::vector<core::RoomInfo>& directRooms = {});
std::vector<core::RoomInfo> sortDirectRooms(const std::vector<core::RoomInfo>& rooms, ContactSortMode mode,
                                            const PresenceSnapshot& presence = {});
std::vector<core::RoomInfo> sortGroupRooms(const std::vector<core::RoomInfo>& rooms, ContactSortMode mode);

} // namespace tessaly::features::contacts
