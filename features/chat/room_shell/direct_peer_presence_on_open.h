#pragma once

#include "core/rooms/list/room_info.h"

#include <QCoroTask>
#include <optional>

namespace tessaly::core {
class MatrixPresenceRepository;
}

namespace tessaly::features::chat {

// "@", at least one character, ":" and at least one more.
bool isMatrixUserId(const QString& text);

// Fetches the peer's presence of a direct room afresh, past the cache.
QCoro::Task<void> refreshDirectPeerPresenceOnOpen(core::MatrixPresenceRepository* repository,
                                                  std::optional<core::RoomInfo> room);

} // namespace tessaly::features::chat
