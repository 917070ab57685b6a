#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <vector>

namespace tessaly::features::chat {

// A run of thread replies drawn as one block: avatar and name once.
struct ThreadMessageGroup {
    // Never empty; in input order.
    std::vector<core::TimelineMessage> messages;
    // Both false when the group is a system notice.
    bool showAvatar = true;
    bool showSenderName = true;
};

struct ThreadMessageGrouping {
    // Oldest first in. A run ends at another sender, a gap of more than two
    // minutes or a new day; media and notices stand alone.
    static std::vector<ThreadMessageGroup> group(const std::vector<core::TimelineMessage>& messages);
    static bool isMediaMessage(const core::TimelineMessage& message);
};

} // namespace tessaly::features::chat
