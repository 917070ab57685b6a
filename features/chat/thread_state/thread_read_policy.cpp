/*
 * Derives a thread's read state from a chain of checks in which the first match decides. Replies
 * and authorship come first, then a receipt on the latest reply itself, and last a comparison of
 * times.
 */
#include "features/chat/thread_state/thread_read_policy.h"

namespace tessaly::features::chat {

namespace {

bool nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

} // namespace

ThreadReadState ThreadReadPolicy::evaluate(const std::optional<QDateTime>& openedAt,
                                           const std::optional<QDateTime>& latestReplyAt,
                                           const std::optional<QString>& latestReplyEventId, bool latestReplyIsMine,
                                           const std::optional<QDateTime>& receiptAt,
                                           const std::optional<QString>& receiptEventId, int replyCount)
{
    if (replyCount < 1 || !latestReplyAt)
        return ThreadReadState::empty;
    if (latestReplyIsMine)
        return ThreadReadState::ownLatestReply;
    // Matching ids settle it whatever the two times say. Both must be non-empty, or two missing
    // ids would pass as a match.
    if (nonEmpty(receiptEventId) && nonEmpty(latestReplyEventId) && *receiptEventId == *latestReplyEventId)
        return ThreadReadState::read;
    // A receipt from any device outranks this device's opened time, even a later one.
    const std::optional<QDateTime> baseline = receiptAt ? receiptAt : openedAt;
    if (!baseline)
        return ThreadReadState::unread;
    // A reply at 12:00 with a receipt at 11:00 is unread even if the thread was opened at 13:00.
    // Equal times count as read.
    return *latestReplyAt > *baseline ? ThreadReadState::unread : ThreadReadState::read;
}

} // namespace tessaly::features::chat
