/*
 * Finishes projected rows in two passes over one list. The first finds the newest synced time and
 * groups replies by thread root; the second collects each row's changes from these and from the
 * edits, and copies the row with them. Sorting comes last because a raised timestamp can move a
 * row.
 */
#include "core/rooms/timeline/emitted_messages.h"

#include "core/rooms/timeline/timeline_visibility.h"

#include <QHash>

namespace tessaly::core {

std::vector<TimelineMessage> completeEmittedMessages(std::vector<TimelineMessage> messages, const RoomEdits& edits)
{
    std::optional<QDateTime> newestSynced;
    // The pointers lead into messages, so that vector must not grow, shrink or be moved from while
    // the groups are in use.
    QHash<QString, std::vector<const TimelineMessage*>> threads;
    for (const auto& message : messages) {
        if (message.status == MessageStatus::synced && (!newestSynced || message.timestamp > *newestSynced))
            newestSynced = message.timestamp;
        if (message.threadRootId)
            threads[*message.threadRootId].push_back(&message);
    }
    // The text a row shows: its latest applied edit, else its own.
    const auto shownBody = [&](const TimelineMessage& message) {
        const auto edit = edits.latest.constFind(message.eventId);
        return edit != edits.latest.cend() ? edit->body : message.body;
    };
    std::vector<TimelineMessage> completed;
    completed.reserve(messages.size());
    for (const auto& message : messages) {
        TimelineMessageChanges changes;
        const bool inFlight = message.status == MessageStatus::sending || message.status == MessageStatus::sent;
        // With the newest synced message at 12:05, an echo stamped 12:03 is raised to 12:05, while
        // one stamped 12:06 keeps its time.
        if (inFlight && newestSynced && message.timestamp < *newestSynced)
            changes.timestamp = newestSynced;
        if (const auto group = threads.constFind(message.eventId); group != threads.cend() && !group->empty()) {
            // The larger count wins: 10 on the row with 3 replies loaded stays 10, and 0 with 3
            // loaded becomes 3.
            changes.threadReplyCount = std::max(message.threadReplyCount, static_cast<int>(group->size()));
            const TimelineMessage* newest = group->front();
            for (const TimelineMessage* reply : *group)
                if (reply->timestamp > newest->timestamp)
                    newest = reply;
            changes.threadLatestReply = newest->senderName + QStringLiteral(": ") + shownBody(*newest);
        }
        if (const auto edit = edits.latest.constFind(message.eventId); edit != edits.latest.cend()) {
            changes.body = edit->body;
            changes.editedEventId = edit->editEventId;
        }
        if (edits.unconfirmed.contains(message.eventId))
            changes.hasUnconfirmedEdit = true;
        completed.push_back(message.copyWith(changes));
    }
    return sortTimelineNewestFirst(std::move(completed));
}

} // namespace tessaly::core
