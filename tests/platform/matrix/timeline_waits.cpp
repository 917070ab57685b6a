#include "timeline_waits.h"

#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <chrono>

namespace tessaly::testing {

using platform::matrix::Timeline;
using platform::matrix::TimelineItem;

QCoro::Task<bool> reachStatus(Timeline* timeline, std::string txn, TimelineItem::Status status)
{
    for (;;) {
        for (const TimelineItem& item : timeline->items())
            if (item.event.transactionId == txn && item.status == status)
                co_return true;
        if (!co_await nextEmission(timeline, &Timeline::changed, std::chrono::seconds(10)))
            co_return false;
    }
}

std::vector<std::string> messageBodies(const std::vector<TimelineItem>& items)
{
    std::vector<std::string> bodies;
    for (const TimelineItem& item : items)
        if (item.event.type == "m.room.message")
            bodies.push_back(item.event.content.value("body", ""));
    return bodies;
}

} // namespace tessaly::testing
