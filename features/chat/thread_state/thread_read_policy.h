#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::features::chat {

// Whether the signed-in user still has something to read in a thread.
enum class ThreadReadState { empty, read, unread, ownLatestReply };

struct ThreadReadPolicy {
    // A receipt, when there is one, is the baseline in place of the opened time.
    static ThreadReadState evaluate(const std::optional<QDateTime>& openedAt,
                                    const std::optional<QDateTime>& latestReplyAt,
                                    const std::optional<QString>& latestReplyEventId, bool latestReplyIsMine,
                                    const std::optional<QDateTime>& receiptAt,
                                    const std::optional<QString>& receiptEventId, int replyCount);
};

} // namespace tessaly::features::chat
