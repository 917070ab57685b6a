#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace tessaly::core {

class MessageSearchContinuation;

// One message found by a search.
struct MessageSearchHit {
    QString roomId;
    // The message's first version, also when the text found is a later edit's.
    QString eventId;
    QString senderName;
    // The text that matched, trimmed: the latest edit's when edited.
    QString body;
    QDateTime timestamp;
    // Set when the message is in a thread.
    std::optional<QString> threadRootId;
    QString roomName;

    bool operator==(const MessageSearchHit&) const = default;
};

// The answer to one request of a room search.
struct MessageSearchPage {
    // Present only while older history is left and the search was not cancelled.
    std::shared_ptr<MessageSearchContinuation> continuation;
    // Everything this search found so far, newest first.
    QList<MessageSearchHit> hits;
    std::optional<QString> nextBatch;
    // The oldest origin time of any event examined so far.
    std::optional<QDateTime> oldestTimestamp;
    bool reachedStart = false;
    bool cancelled = false;
};

// The answer to a search of all joined rooms.
struct MessageSearchResult {
    QList<MessageSearchHit> hits;
    // A room was not searched to its start, or more hits were found than returned.
    bool partial = false;
    bool cancelled = false;
};

} // namespace tessaly::core
