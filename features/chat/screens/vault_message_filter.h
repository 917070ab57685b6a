#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <vector>

namespace tessaly::features::chat {

// The personal cloud room's chips: 0 all, 1 pictures, 2 files, 3 links,
// 4 plain text; any other index keeps everything.
std::vector<core::TimelineMessage> vaultFilteredMessages(std::vector<core::TimelineMessage> messages, int filter);

} // namespace tessaly::features::chat
