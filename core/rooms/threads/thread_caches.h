#pragma once

#include "core/rooms/timeline/timeline_message.h"
#include "core/utils/shared_completion.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::core {

// One page of a room's thread roots as the server sent them.
struct MatrixThreadsPage {
    std::vector<nlohmann::ordered_json> rootEvents;
    std::optional<QString> nextBatch;
};

// Threads fetched from the server page by page, for the thread views.
struct ThreadCaches {
    static constexpr int kRootPageSize = 30;
    static constexpr int kReplyPageSize = 100;

    // Room id and root id.
    static QString threadKey(const QString& roomId, const QString& rootId) { return roomId + u'|' + rootId; }

    QHash<QString, TimelineMessage> roots;
    // Oldest first, by root id.
    QHash<QString, std::vector<TimelineMessage>> replies;
    // Roots, their latest replies and fetched replies: room id → event id → message.
    QHash<QString, QHash<QString, TimelineMessage>> serverMessages;
    QHash<QString, QSet<QString>> participated;
    // By thread key; a null token: the thread's history is exhausted.
    QHash<QString, std::optional<QString>> replyNextBatch;
    QHash<QString, QSet<QString>> seenReplyTokens;
    QSet<QString> rootFetchFailures;
    // A root page asked for again while it loads is waited for, not asked twice.
    struct RootPageLoad {
        std::shared_ptr<SharedCompletion> done = std::make_shared<SharedCompletion>();
        MatrixThreadsPage page;
    };
    QHash<QString, std::shared_ptr<RootPageLoad>> rootPagesInFlight;

    void clear()
    {
        roots.clear();
        replies.clear();
        serverMessages.clear();
        participated.clear();
        replyNextBatch.clear();
        seenReplyTokens.clear();
        rootFetchFailures.clear();
        rootPagesInFlight.clear();
    }
};

// What the server says of a root's thread beside the event ("unsigned" →
// "m.relations" → "m.thread"); none without one. Members of the wrong type
// count as absent; latest points into root.
struct ThreadSummary {
    bool participated = false;
    const nlohmann::ordered_json* latest = nullptr;
    std::optional<int> count;
};
std::optional<ThreadSummary> threadSummaryOf(const nlohmann::ordered_json& root);

// Unconfirmed messages after confirmed ones, each kind earlier first.
int compareTimelineOldestFirst(const TimelineMessage& a, const TimelineMessage& b);
// Joins fetched replies to the known ones, one per event id, sorted oldest first.
std::vector<TimelineMessage> mergeThreadReplies(std::vector<TimelineMessage> known,
                                                const std::vector<TimelineMessage>& fetched);

} // namespace tessaly::core
