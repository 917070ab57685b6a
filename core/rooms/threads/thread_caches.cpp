#include "core/rooms/threads/thread_caches.h"

#include <algorithm>

namespace tessaly::core {

namespace {

bool isConfirmed(const TimelineMessage& message)
{
    return message.status == MessageStatus::synced || message.status == MessageStatus::error;
}

} // namespace

int compareTimelineOldestFirst(const TimelineMessage& a, const TimelineMessage& b)
{
    if (isConfirmed(a) != isConfirmed(b))
        return isConfirmed(a) ? -1 : 1;
    if (a.timestamp == b.timestamp)
        return 0;
    return a.timestamp < b.timestamp ? -1 : 1;
}

std::vector<TimelineMessage> mergeThreadReplies(std::vector<TimelineMessage> known,
                                                const std::vector<TimelineMessage>& fetched)
{
    for (const TimelineMessage& message : fetched) {
        const auto same = std::find_if(known.begin(), known.end(),
                                       [&](const TimelineMessage& other) { return other.eventId == message.eventId; });
        if (same != known.end())
            *same = message;
        else
            known.push_back(message);
    }
    std::stable_sort(known.begin(), known.end(), [](const TimelineMessage& a, const TimelineMessage& b) {
        return compareTimelineOldestFirst(a, b) < 0;
    });
    return known;
}

} // namespace tessaly::core
