/*
 * Indexes a room's events by id and notes the list's address, length and end ids beside the
 * result. While matches holds for the current list, positions can be reused; otherwise a new cache
 * has to be built.
 */
#include "core/rooms/timeline/event_positions.h"

namespace tessaly::core {
namespace {

std::optional<std::string> firstId(const std::vector<platform::matrix::TimelineItem>& events)
{
    return events.empty() ? std::nullopt : std::optional(events.front().event.eventId);
}

std::optional<std::string> lastId(const std::vector<platform::matrix::TimelineItem>& events)
{
    return events.empty() ? std::nullopt : std::optional(events.back().event.eventId);
}

} // namespace

QHash<QString, int> buildEventPositionIndex(const std::vector<std::optional<QString>>& eventIds)
{
    QHash<QString, int> positions;
    // Skipped entries still use up an index: the ids a, empty, b, a give a at 0 and b at 2.
    for (int i = 0; i < int(eventIds.size()); ++i)
        if (eventIds[i] && !eventIds[i]->isEmpty() && !positions.contains(*eventIds[i]))
            positions.insert(*eventIds[i], i);
    return positions;
}

EventPositionCache::EventPositionCache(const std::vector<platform::matrix::TimelineItem>& events)
    : listIdentity_(&events), length_(events.size()), firstEventId_(firstId(events)), lastEventId_(lastId(events))
{
    std::vector<std::optional<QString>> ids;
    ids.reserve(events.size());
    for (const auto& item : events)
        ids.push_back(QString::fromStdString(item.event.eventId));
    positions_ = buildEventPositionIndex(ids);
}

bool EventPositionCache::matches(const std::vector<platform::matrix::TimelineItem>& events) const
{
    // Takes the same few comparisons for a list of any length. The address is part of the test, so
    // an equal copy of the list does not match.
    return listIdentity_ == &events && length_ == events.size() && firstEventId_ == firstId(events)
           && lastEventId_ == lastId(events);
}

} // namespace tessaly::core
