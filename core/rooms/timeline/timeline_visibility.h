#pragma once

#include "core/rooms/timeline/event_projection.h"
#include "core/rooms/timeline/timeline_message.h"

#include <QString>
#include <vector>

namespace tessaly::core {

// Whether an event becomes a row: reactions, edits, redactions, relay
// messages, call signalling, social events and most state stay hidden.
bool isDisplayableEvent(const platform::matrix::TimelineItem& item, ProjectionContext& context);
bool isVoipSignalingEventType(const QString& eventType);

// Messages in flight first, then newest first; equal times keep their order.
std::vector<TimelineMessage> sortTimelineNewestFirst(std::vector<TimelineMessage> messages);
// Only a message the server has, under a server event id.
bool canReplyTo(const TimelineMessage& message);

} // namespace tessaly::core
