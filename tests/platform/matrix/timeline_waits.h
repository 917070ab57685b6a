#pragma once

#include "platform/matrix/timeline.h"

#include <QCoroTask>
#include <string>

namespace tessaly::testing {

// Waits, ten seconds at most per change, until the item with this transaction id
// reaches the status; false when the timeline stopped changing first.
QCoro::Task<bool> reachStatus(platform::matrix::Timeline* timeline, std::string txn,
                              platform::matrix::TimelineItem::Status status);

} // namespace tessaly::testing
