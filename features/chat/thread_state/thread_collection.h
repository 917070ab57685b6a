#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace tessaly::features::chat {

// How a later copy of an event replaces the one already held.
enum class ThreadMerge {
    // Whole.
    latestCopy,
    // Whole, except that a smaller reply count keeps the held copy's server summary.
    keepThreadSummary,
};

// The threads found in a list of messages merged by event id: a message
// with replies is a root, a message with a root id is a reply.
class ThreadCollection {
public:
    ThreadCollection(const std::vector<core::TimelineMessage>& messages, ThreadMerge merge);

    // In the order each root id first appears.
    const QStringList& rootIds() const { return rootIds_; }
    const core::TimelineMessage* find(const QString& eventId) const;
    // In merged order.
    std::vector<const core::TimelineMessage*> replies(const QString& rootId) const;
    // The newest reply, the earlier one among equal times; null without replies.
    const core::TimelineMessage* latestReply(const QString& rootId) const;

private:
    std::vector<core::TimelineMessage> messages_;
    QHash<QString, qsizetype> byEventId_;
    QHash<QString, std::vector<qsizetype>> replies_;
    QStringList rootIds_;
};

} // namespace tessaly::features::chat
