/*
 * Indexes a flat list of messages by event id and by thread root. The constructor does the work in
 * two passes, first merging repeated events and then collecting roots and replies; the other
 * methods only look up. Replies are kept as positions in messages_, and the pointers handed out
 * lead into that vector, so they must not outlive the collection.
 */
#include "features/chat/thread_state/thread_collection.h"

#include <QSet>

namespace tessaly::features::chat {

namespace {

using core::TimelineMessage;

// A thread's server summary never goes backwards within one merge.
TimelineMessage keepingSummary(const TimelineMessage& held, const TimelineMessage& later)
{
    // With 5 replies held and 3 in the later copy, the later message is taken but keeps the count
    // of 5 and the held latest reply. On equal counts the later copy wins whole.
    if (later.threadReplyCount >= held.threadReplyCount)
        return later;
    core::TimelineMessageChanges changes;
    changes.threadReplyCount = held.threadReplyCount;
    changes.threadLatestReplyIsMine = held.threadLatestReplyIsMine;
    changes.threadLatestReply = held.threadLatestReply;
    changes.threadLatestReplyAt = held.threadLatestReplyAt;
    return later.copyWith(changes);
}

} // namespace

ThreadCollection::ThreadCollection(const std::vector<TimelineMessage>& messages, ThreadMerge merge)
{
    for (const TimelineMessage& message : messages) {
        const auto held = byEventId_.constFind(message.eventId);
        if (held == byEventId_.constEnd()) {
            byEventId_.insert(message.eventId, static_cast<qsizetype>(messages_.size()));
            messages_.push_back(message);
            continue;
        }
        // A repeated event replaces the content but keeps the position of its first appearance.
        TimelineMessage& kept = messages_[static_cast<size_t>(*held)];
        kept = merge == ThreadMerge::keepThreadSummary ? keepingSummary(kept, message) : message;
    }
    QSet<QString> seen;
    const auto addRoot = [&](const QString& rootId) {
        if (!seen.contains(rootId)) {
            seen.insert(rootId);
            rootIds_.append(rootId);
        }
    };
    // Waits for the merge to finish, since a later copy can change an event's reply count or root.
    for (qsizetype i = 0; i < static_cast<qsizetype>(messages_.size()); ++i) {
        const TimelineMessage& message = messages_[static_cast<size_t>(i)];
        if (message.threadReplyCount > 0)
            addRoot(message.eventId);
        // A reply alone is enough to make its root known, so rootIds_ can name an event for which
        // find() returns null.
        if (message.threadRootId && !message.threadRootId->isEmpty()) {
            addRoot(*message.threadRootId);
            replies_[*message.threadRootId].push_back(i);
        }
    }
}

const TimelineMessage* ThreadCollection::find(const QString& eventId) const
{
    const auto it = byEventId_.constFind(eventId);
    return it == byEventId_.constEnd() ? nullptr : &messages_[static_cast<size_t>(*it)];
}

// Gives the replies in list order, not by time; an unknown root gives an empty list.
std::vector<const TimelineMessage*> ThreadCollection::replies(const QString& rootId) const
{
    std::vector<const TimelineMessage*> list;
    for (const qsizetype index : replies_.value(rootId))
        list.push_back(&messages_[static_cast<size_t>(index)]);
    return list;
}

// Goes by timestamp rather than position. On equal times the reply that comes first in the list
// stays, and without replies the result is null.
const TimelineMessage* ThreadCollection::latestReply(const QString& rootId) const
{
    const TimelineMessage* latest = nullptr;
    for (const TimelineMessage* reply : replies(rootId))
        if (!latest || reply->timestamp > latest->timestamp)
            latest = reply;
    return latest;
}

} // namespace tessaly::features::chat
