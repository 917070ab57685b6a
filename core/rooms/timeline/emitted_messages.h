#pragma once

#include "core/rooms/list/room_preview.h"
#include "core/rooms/timeline/timeline_message.h"

#include <vector>

namespace tessaly::core {

// A room's projected rows as they are emitted: a local echo never older than
// the newest confirmed message, thread roots counting the replies loaded,
// edits applied or, when unconfirmed, noted, newest first.
std::vector<TimelineMessage> completeEmittedMessages(std::vector<TimelineMessage> messages, const RoomEdits& edits);

} // namespace tessaly::core
