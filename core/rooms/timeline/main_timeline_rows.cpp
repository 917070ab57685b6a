/*
 * Counts the items that are not thread replies and that isDisplayableEvent accepts.
 */
#include "core/rooms/timeline/main_timeline_rows.h"

#include "core/rooms/timeline/timeline_visibility.h"

namespace tessaly::core {
namespace {

bool isThreadReply(const platform::matrix::StoredEvent& event)
{
    const auto relation = event.content.find("m.relates_to");
    if (relation == event.content.end() || !relation->is_object())
        return false;
    // The type is tested before the read because get<std::string>() throws on any other JSON type.
    const auto type = relation->find("rel_type");
    return type != relation->end() && type->is_string() && type->get<std::string>() == "m.thread";
}

} // namespace

int countMainTimelineRows(const std::vector<platform::matrix::TimelineItem>& items, ProjectionContext& context)
{
    int rows = 0;
    // Thread replies are ruled out first, so the visibility test and its use of the context are
    // skipped for them.
    for (const auto& item : items)
        if (!isThreadReply(item.event) && isDisplayableEvent(item, context))
            ++rows;
    return rows;
}

} // namespace tessaly::core
