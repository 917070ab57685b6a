/*
 * Declares the step from loaded timeline items to call rows and the label for a call's outcome.
 * TimelineItem is only declared ahead here, so a source that reads its members needs the full
 * definition.
 */
#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QString>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
struct TimelineItem;
}

namespace tessaly::core {

// One row per call of the room's call signalling events.
std::vector<TimelineMessage> projectLoadedCallMessages(const QString& roomId,
                                                       const std::vector<platform::matrix::TimelineItem>& items,
                                                       const QString& ownUserId,
                                                       const std::optional<QString>& directPeerUserId);
QString callOutcomeText(CallHistoryOutcome outcome);

} // namespace tessaly::core
