#pragma once

#include "core/rooms/timeline/timeline_message.h"
#include "core/veska/model_json.h"

#include <QString>
#include <vector>

namespace tessaly::core {

// The compact form of a room's last confirmed messages that lets its stream
// show them before the timeline is open.

// The first confirmed, readable, non-call messages of a list (newest first).
std::vector<ModelJson> buildRoomSnapshot(const std::vector<TimelineMessage>& messages);
// The maps that name a server event and a time, as synced messages, newest
// first; ownUserId marks the own ones.
std::vector<TimelineMessage> restoreMessagesFromSnapshot(const std::vector<ModelJson>& maps, const QString& ownUserId);

} // namespace tessaly::core
