#pragma once

#include "core/rooms/timeline/timeline_message.h"
#include "core/services/chat_preferences.h"

#include <QSet>
#include <QString>
#include <vector>

namespace tessaly::features::chat {

// Which of a room's messages the room screen draws, in the order given:
// no thread replies, blank notices, messages deleted on this device, and no
// redactions or membership and profile notices the preferences leave out.
// Poll votes never get here: the projection leaves them out by their content.
// In the user's own personal cloud room the chip picked also filters:
// 0 all, 1 pictures, 2 files, 3 links, 4 plain text; any other keeps all.
class RoomTimelineVisibility {
public:
    static std::vector<core::TimelineMessage> visibleMessages(const QSet<QString>& hiddenIds, bool selfChat,
                                                              const std::vector<core::TimelineMessage>& messages,
                                                              int vaultFilter,
                                                              const core::ChatPreferences& preferences = {});
};

} // namespace tessaly::features::chat
