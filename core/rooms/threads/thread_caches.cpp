/*
 * Reads the thread summary that comes with a root event, and merges and orders thread replies. The
 * summary is read step by step through nested objects, stopping at the first that is absent or of
 * the wrong type. Merging relies on compareTimelineOldestFirst for its order.
 */
#include "core/rooms/threads/thread_caches.h"

#include <algorithm>
#include <limits>

namespace tessaly::core {

namespace {

using Json = nlohmann::ordered_json;

const Json* objectAt(const Json& json, const char* key)
{
    const auto it = json.is_object() ? json.find(key) : json.end();
    return it != json.end() && it->is_object() ? &*it : nullptr;
}

bool isConfirmed(const TimelineMessage& message)
{
    // A message in error counts as confirmed too, so it is sorted by its time among the synced
    // ones.
    return message.status == MessageStatus::synced || message.status == MessageStatus::error;
}

} // namespace

std::optional<ThreadSummary> threadSummaryOf(const Json& root)
{
    const Json* extra = objectAt(root, "unsigned");
    const Json* relations = extra ? objectAt(*extra, "m.relations") : nullptr;
    const Json* thread = relations ? objectAt(*relations, "m.thread") : nullptr;
    if (!thread)
        return std::nullopt;
    ThreadSummary summary;
    const auto participated = thread->find("current_user_participated");
    summary.participated = participated != thread->end() && participated->is_boolean() && participated->get<bool>();
    summary.latest = objectAt(*thread, "latest_event");
    const auto count = thread->find("count");
    // A negative or non-integer count stays unset, which differs from a count of 0. Larger values
    // are capped before the cast: 3000000000 becomes 2147483647.
    if (count != thread->end() && count->is_number_integer() && count->get<std::int64_t>() >= 0)
        summary.count = int(std::min<std::int64_t>(count->get<std::int64_t>(), std::numeric_limits<int>::max()));
    return summary;
}

int compareTimelineOldestFirst(const TimelineMessage& a, const TimelineMessage& b)
{
    // Confirmation outranks time: an unconfirmed message stamped 5 still follows a confirmed one
    // stamped 9.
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
        // Searches known as it grows, so an event id repeated within fetched also ends up once, in
        // its last version.
        const auto same = std::find_if(known.begin(), known.end(),
                                       [&](const TimelineMessage& other) { return other.eventId == message.eventId; });
        if (same != known.end())
            *same = message;
        else
            known.push_back(message);
    }
    // Sorting comes after all replacements, since a new version may carry another time or status.
    // Replies that compare equal keep their order, known ones before newly added ones.
    std::stable_sort(known.begin(), known.end(), [](const TimelineMessage& a, const TimelineMessage& b) {
        return compareTimelineOldestFirst(a, b) < 0;
    });
    return known;
}

} // namespace tessaly::core
