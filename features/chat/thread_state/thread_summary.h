#pragma once

#include "features/chat/thread_state/thread_read_policy.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::features::chat {

// What a thread summary and its input share: the thread and its latest reply.
struct ThreadReplyFacts {
    QString rootEventId;
    int replyCount = 0;
    // Set when a reply event is at hand, not for the server's summary alone.
    std::optional<QString> latestReplyEventId;
    std::optional<QDateTime> latestReplyAt;
    std::optional<QString> latestReplySenderId;
    std::optional<QString> latestReplySenderName;
    std::optional<QString> latestReplySenderAvatar;
    bool latestReplyIsMine = false;

    bool operator==(const ThreadReplyFacts&) const = default;
};

// What a thread summary is made of, before the preview is bounded and the
// read state is known.
struct ThreadSummaryInput : ThreadReplyFacts {
    std::optional<QString> latestReplyPreview;

    bool operator==(const ThreadSummaryInput&) const = default;
    // For logs.
    QString toString() const;
};

// One thread of a room as its bar, list and pane show it.
struct ThreadSummary : ThreadReplyFacts {
    // One line, at most 320 UTF-16 code units.
    QString latestReplyPreview;
    ThreadReadState readState = ThreadReadState::empty;

    // Field by field, so an equal recomputation changes nothing for the views.
    bool operator==(const ThreadSummary&) const = default;
    // For logs.
    QString toString() const;
};

size_t qHash(const ThreadSummaryInput& input, size_t seed = 0);
size_t qHash(const ThreadSummary& summary, size_t seed = 0);

struct ThreadSummaryFactory {
    static ThreadSummary build(const ThreadSummaryInput& input, const std::optional<QDateTime>& openedAt,
                               const std::optional<QDateTime>& receiptAt = std::nullopt,
                               const std::optional<QString>& receiptEventId = std::nullopt);
};

// A one-line preview of at most 320 UTF-16 code units, of whole characters;
// a long text cut inside a quote or a tag gives a placeholder instead.
QString boundedThreadPreview(const QString& text);

} // namespace tessaly::features::chat
