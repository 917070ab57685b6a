#pragma once

#include "platform/matrix/sync_changes.h"

#include <QCoroTask>

#include <chrono>
#include <optional>
#include <string>

namespace tessaly::platform::matrix {
class MatrixClient;
class Room;
}

namespace tessaly::core {

// One event of a room, from the store or else the homeserver, decrypted when it can be; none
// for an event the homeserver does not give, whatever the reason.
QCoro::Task<std::optional<platform::matrix::StoredEvent>> fetchSocialEvent(platform::matrix::MatrixClient* client,
                                                                           std::string roomId, std::string eventId);
// Asks the homeserver for the room's members; a failure leaves the next lookup with what did arrive.
QCoro::Task<void> loadRoomMembersQuietly(platform::matrix::MatrixClient* client, std::string roomId);
// Whether a sync of the client finished within the limit. Safe where qCoro's own time-out is not: a
// sync signal queued as the time-out fires would reach an awaiter already gone.
QCoro::Task<bool> nextSyncWithin(platform::matrix::MatrixClient* client, std::chrono::milliseconds limit);
bool isRedactedEvent(const platform::matrix::StoredEvent& event);
// The "type" of the room's creation event; empty when it has none.
std::string roomCreationType(const platform::matrix::Room& room);

} // namespace tessaly::core
