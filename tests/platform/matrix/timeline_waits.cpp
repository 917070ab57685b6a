/*
 * Lets a test await a state of the timeline and compare message texts without walking the items
 * itself.
 */
#include "timeline_waits.h"

#include "tests/support/next_signal.h"

#include <algorithm>

namespace tessaly::testing {

using platform::matrix::Timeline;
using platform::matrix::TimelineItem;

QCoro::Task<bool> reachStatus(Timeline* timeline, std::string txn, TimelineItem::Status status)
{
    // Captured by value because txn ends with this call, while the returned task may still run the
    // check later.
    return holdsBy(timeline, &Timeline::changed, [timeline, txn, status] {
        const std::vector<TimelineItem>& items = timeline->items();
        return std::any_of(items.begin(), items.end(), [&](const TimelineItem& item) {
            return item.event.transactionId == txn && item.status == status;
        });
    });
}

std::vector<std::string> messageBodies(const std::vector<TimelineItem>& items)
{
    std::vector<std::string> bodies;
    // A message without a body adds an empty string, so entries still match messages.
    for (const TimelineItem& item : items)
        if (item.event.type == "m.room.message")
            bodies.push_back(item.event.content.value("body", ""));
    return bodies;
}

} // namespace tessaly::testing
