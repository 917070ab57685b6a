#pragma once

#include "core/rooms/list/room_info.h"

namespace tessaly::core {

// The newest projected message with a body, conversations before notices;
// conversational tells which of the two it is.
const TimelineMessage* previewMessage(const std::vector<TimelineMessage>* messages, bool& conversational);

// The record's preview line, its sender and the times beside and behind it,
// from its unread, direct-chat and encryption fields already set; false when
// no event of the room could preview it.
bool fillRoomPreview(RoomInfo& info, const platform::matrix::Room& room, const RoomInfoSources& sources);

} // namespace tessaly::core
