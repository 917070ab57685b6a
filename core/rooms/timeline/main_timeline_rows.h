#pragma once

#include "core/rooms/timeline/event_projection.h"
#include "platform/matrix/timeline.h"

#include <vector>

namespace tessaly::core {

// How many of the items show as rows of the room's main timeline: thread
// replies live in their threads.
int countMainTimelineRows(const std::vector<platform::matrix::TimelineItem>& items, ProjectionContext& context);

} // namespace tessaly::core
