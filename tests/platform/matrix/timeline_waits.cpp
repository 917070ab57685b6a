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

} // namespace tessaly::testing
