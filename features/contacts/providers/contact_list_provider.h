#pragma once

#include "core/rooms/list/room_info.h"
#include "core/rooms/people/users/contact_entry.h"
#include "features/contacts/models/contact_list_order.h"
#include "features/contacts/providers/contact_list_scheduler.h"
#include "platform/state/async_value.h"

#include <QList>
#include <chrono>
#include <memory>
#include <vector>

namespace tessaly::core {
class MatrixPresenceRepository;
}

namespace tessaly::features::contacts {

// The lists are keyed by their instance, not their content: callers hand
// over the same instance for as long as the input is unchanged.
using SharedContacts = std::shared_ptr<const QList<core::ContactEntry>>;
using SharedDirectRooms = std::shared_ptr<const std::vector<core::RoomInfo>>;

// Presence changes of a list's users that come less than this apart cost one re-sort.
inline constexpr std::chrono::milliseconds kOnlineFirstQuietPeriod{500};

// The list in online-first order, again once after each quiet period
// following presence changes of its users; without a presence repository
// one value in name order. Dropped once no view watches it.
platform::Provider<platform::StreamValue<QList<core::ContactEntry>>>
debouncedOnlineFirstContactsProvider(SharedContacts entries);
// The same for direct rooms, tracking their peers.
platform::Provider<platform::StreamValue<std::vector<core::RoomInfo>>>
debouncedOnlineFirstDirectRoomsProvider(SharedDirectRooms rooms);

// The streams behind the providers; they end with the scope.
void debouncedOnlineFirstContacts(core::MatrixPresenceRepository* presence, SharedContacts entries,
                                  std::shared_ptr<ContactListScheduler> scheduler, QObject* scope,
                                  platform::StreamSink<QList<core::ContactEntry>> sink);
void debouncedOnlineFirstDirectRooms(core::MatrixPresenceRepository* presence, SharedDirectRooms rooms,
                                     std::shared_ptr<ContactListScheduler> scheduler, QObject* scope,
                                     platform::StreamSink<std::vector<core::RoomInfo>> sink);

} // namespace tessaly::features::contacts
