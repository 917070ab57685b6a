/*
 * Makes changed copies of a message record: the whole record is copied first, then the given
 * changes are laid over it.
 */
#include "core/rooms/timeline/timeline_message.h"

namespace tessaly::core {

namespace {

// A value can be replaced but not taken away: for an optional field such as threadRootId, an
// absent change means keep, not clear.
template <typename T, typename U>
void replaceIfGiven(T& field, const std::optional<U>& value)
{
    if (value)
        field = *value;
}

} // namespace

TimelineMessage TimelineMessage::copyWith(const TimelineMessageChanges& changes) const
{
    TimelineMessage copy = *this;
    // A field added to TimelineMessageChanges needs its own line here, or its change is ignored.
    replaceIfGiven(copy.body, changes.body);
    replaceIfGiven(copy.type, changes.type);
    replaceIfGiven(copy.timestamp, changes.timestamp);
    replaceIfGiven(copy.threadRootId, changes.threadRootId);
    replaceIfGiven(copy.threadReplyCount, changes.threadReplyCount);
    replaceIfGiven(copy.threadLatestReply, changes.threadLatestReply);
    replaceIfGiven(copy.threadLatestReplyAt, changes.threadLatestReplyAt);
    replaceIfGiven(copy.threadLatestReplyIsMine, changes.threadLatestReplyIsMine);
    replaceIfGiven(copy.editedEventId, changes.editedEventId);
    replaceIfGiven(copy.hasUnconfirmedEdit, changes.hasUnconfirmedEdit);
    return copy;
}

} // namespace tessaly::core
