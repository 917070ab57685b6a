#pragma once

#include "platform/matrix/sync_changes.h"

#include <QCoroTask>
#include <QDateTime>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
class Room;
}

namespace tessaly::core {

// A room's last event as the room list holds it.
struct RoomLastEvent {
    platform::matrix::StoredEvent event;
    // It came unencrypted into an encrypted room.
    bool notEncrypted = false;
    // The newest event among those read that moves the room up the list,
    // which the last one, a departure, may not.
    std::optional<QDateTime> bumpedAt;
};

// The event among these (newest first) that stands for the room's last
// message: the newest preview candidate, judged against the best so far,
// else against current (the room's last event now).
std::optional<platform::matrix::StoredEvent>
bestLastEvent(const std::vector<platform::matrix::StoredEvent>& newestFirst,
              const std::optional<platform::matrix::StoredEvent>& current = std::nullopt);
// A current last event that previews the room and is not older stays.
bool replacesLastEvent(const std::optional<platform::matrix::StoredEvent>& current,
                       const platform::matrix::StoredEvent& best);
// Encrypted events of an encrypted room read as decrypted when the client can;
// the others stay as they are. A readable edit that its message would not
// take (another sender's, or proven less than the message) is left out.
void decryptInPlace(platform::matrix::MatrixClient& client, const platform::matrix::Room& room,
                    std::vector<platform::matrix::StoredEvent>& events);
// bestLastEvent of events as received (newest first), read decrypted where
// the client can.
std::optional<RoomLastEvent> readLastEvent(platform::matrix::MatrixClient& client, const platform::matrix::Room& room,
                                           std::vector<platform::matrix::StoredEvent> newestFirst,
                                           const std::optional<platform::matrix::StoredEvent>& current = std::nullopt);
// The room's last event from its 15 newest stored events; none when they
// hold none. Never throws.
std::optional<RoomLastEvent> storedLastEvent(platform::matrix::MatrixClient& client, const platform::matrix::Room& room);
// storedLastEvent, else the last event from the server (at most 10 s); none
// when neither has one. Never throws.
QCoro::Task<std::optional<RoomLastEvent>> findRoomLastEvent(platform::matrix::MatrixClient& client,
                                                            std::string roomId);

} // namespace tessaly::core
