/*
 * Turns merged messages into thread summaries, choosing for each thread between the newest reply
 * held and the server's summary on the root. The chosen facts become a ThreadSummaryInput, which
 * the factory completes with the opened time and receipt from the lookup. Message previews come
 * from one function, shared with the thread rows.
 */
#include "features/chat/thread_state/thread_collection.h"
#include "features/chat/thread_state/thread_summary_provider.h"

namespace tessaly::features::chat {

using core::MessageType;
using core::TimelineMessage;

QString threadMessagePreview(const TimelineMessage* message, bool isRoot)
{
    if (!message)
        return isRoot ? QStringLiteral("Tin nhắn gốc chưa được tải") : QString();
    // Redaction and encryption are tested before the body, so neither kind of message shows
    // whatever its body holds.
    if (message->isRedacted)
        return QStringLiteral("Tin nhắn đã bị thu hồi");
    if (message->type == MessageType::encrypted)
        return isRoot ? QStringLiteral("Chưa giải mã được tin nhắn gốc") : QStringLiteral("Chưa giải mã được phản hồi");
    const QString body = boundedThreadPreview(message->body);
    // The generic notification text counts as no body, so a picture without a caption reaches its
    // type label below.
    if (!body.isEmpty() && body != QStringLiteral("Bạn có tin nhắn mới"))
        return body;
    switch (message->type) {
    case MessageType::image:
        return QStringLiteral("[Hình ảnh]");
    case MessageType::video:
        return QStringLiteral("[Video]");
    case MessageType::audio:
        return QStringLiteral("[Âm thanh]");
    case MessageType::file:
        return message->filename ? boundedThreadPreview(*message->filename) : QStringLiteral("[Tệp]");
    default:
        return isRoot ? QStringLiteral("Tin nhắn gốc không có nội dung") : QString();
    }
}

namespace {

// The root's server summary, used when no reply is held or the server knows a later one.
ThreadSummaryInput fromServerSummary(const QString& rootId, int replyCount, const TimelineMessage& root)
{
    // The event id and the sender's fields stay unset here, and the preview is the server's raw
    // text, which the factory bounds later.
    return {{.rootEventId = rootId,
             .replyCount = replyCount,
             .latestReplyAt = root.threadLatestReplyAt,
             .latestReplyIsMine = root.threadLatestReplyIsMine},
            root.threadLatestReply};
}

ThreadSummaryInput fromReply(const QString& rootId, int replyCount, const TimelineMessage& reply, const QString& userId)
{
    return {{.rootEventId = rootId,
             .replyCount = replyCount,
             .latestReplyEventId = reply.eventId,
             .latestReplyAt = reply.timestamp,
             .latestReplySenderId = reply.senderId,
             .latestReplySenderName = reply.senderName,
             .latestReplySenderAvatar = reply.senderAvatar,
             .latestReplyIsMine = reply.isMe || (!userId.isEmpty() && reply.senderId == userId)},
            threadMessagePreview(&reply)};
}

} // namespace

std::vector<ThreadSummary> summarizeThreads(const std::vector<TimelineMessage>& messages, const QString& userId,
                                            const ThreadReadLookup& lookup)
{
    // The last copy of an event wins whole, so the order of the messages decides which root
    // summary is used.
    const ThreadCollection threads(messages, ThreadMerge::latestCopy);
    std::vector<ThreadSummary> summaries;
    for (const QString& rootId : threads.rootIds()) {
        const TimelineMessage* root = threads.find(rootId);
        const TimelineMessage* latest = threads.latestReply(rootId);
        const int held = static_cast<int>(threads.replies(rootId).size());
        const int replyCount = std::max(root ? root->threadReplyCount : 0, held);
        // A root id comes from a root with replies or from a reply, so one of the two is held.
        const bool serverIsNewer =
            root && root->threadLatestReplyAt && latest && *root->threadLatestReplyAt > latest->timestamp;
        // The root is dereferenced only when no reply is held or after serverIsNewer has checked
        // it. Equal times choose the reply, which also brings the sender and event id.
        const ThreadSummaryInput input = !latest || serverIsNewer ? fromServerSummary(rootId, replyCount, *root)
                                                                  : fromReply(rootId, replyCount, *latest, userId);
        // Both lookup functions are called for each thread without a check, so both must be set;
        // an empty std::function would throw.
        const std::optional<ThreadReadReceipt> receipt = lookup.receipt(rootId);
        summaries.push_back(ThreadSummaryFactory::build(
            input, lookup.openedAt(rootId), receipt ? std::optional(receipt->timestamp) : std::nullopt,
            receipt ? std::optional(receipt->eventId) : std::nullopt));
    }
    return summaries;
}

} // namespace tessaly::features::chat
