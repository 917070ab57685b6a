#pragma once

#include "platform/matrix/timeline.h"

#include <QCoroTask>
#include <string>
#include <vector>

namespace tessaly::testing {

// Waits until the item with this transaction id reaches the status; false
// when the ceiling passes first.
QCoro::Task<bool> reachStatus(platform::matrix::Timeline* timeline, std::string txn,
                              platform::matrix::TimelineItem::Status status);

// The bodies of the text messages among the items, oldest first.
std::vector<std::string> messageBodies(const std::vector<platform::matrix::TimelineItem>& items);

} // namespace tessaly::testing
