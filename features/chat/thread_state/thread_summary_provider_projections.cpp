/*
 * Groups a room's messages into one row per thread and answers what the row shows. Server facts on
 * the root and the replies held locally can disagree, so the count takes the larger and the latest
 * time the later of the two. The preview follows the side that supplied that time.
 */
#include "features/chat/thread_state/thread_collection.h"
#include "features/chat/thread_state/thread_summary_provider.h"

namespace tessaly::features::chat {

using core::TimelineMessage;

QString ThreadProjection::rootPreview() const
{
    return threadMessagePreview(root ? &*root : nullptr, true);
}

std::optional<QDateTime> ThreadProjection::latestAt() const
{
    const std::optional<QDateTime> server = root ? root->threadLatestReplyAt : std::nullopt;
    if (!latestReply)
        return server;
    if (server && *server > latestReply->timestamp)
        return server;
    return latestReply->timestamp;
}

QString ThreadProjection::latestPreview() const
{
    // Equal times go to the local reply. With the server at 12:05 and the local reply at 12:00,
    // the times differ and the server's text is used.
    if (latestReply && latestAt() == latestReply->timestamp)
        return threadMessagePreview(&*latestReply);
    return root && root->threadLatestReply ? boundedThreadPreview(*root->threadLatestReply) : QString();
}

bool ThreadProjection::isSenderInactive() const
{
    // An unknown membership counts as active.
    return senderMembership
           && (*senderMembership == QLatin1String("leave") || *senderMembership == QLatin1String("ban")
               || *senderMembership == QLatin1String("deactivated"));
}

ThreadProjections projectThreads(const MembershipOf& membershipOf, const std::vector<TimelineMessage>& messages,
                                 const QString& userId, const QSet<QString>& participatedRootIds)
{
    // This merge mode keeps a root's thread summary; ThreadSummaries::build relies on it when it
    // appends these roots.
    const ThreadCollection threads(messages, ThreadMerge::keepThreadSummary);
    ThreadProjections projections;
    for (const QString& rootId : threads.rootIds()) {
        auto projection = std::make_shared<ThreadProjection>();
        projection->rootEventId = rootId;
        const TimelineMessage* root = threads.find(rootId);
        const std::vector<const TimelineMessage*> replies = threads.replies(rootId);
        if (root)
            projection->root = *root;
        if (const TimelineMessage* latest = threads.latestReply(rootId))
            projection->latestReply = *latest;
        // The server may count replies not held here: 12 on the root and 3 held give 12.
        projection->replyCount = std::max(root ? root->threadReplyCount : 0, static_cast<int>(replies.size()));
        const auto byUser = [&userId](const TimelineMessage* message) { return message->senderId == userId; };
        // The empty check keeps a message without a sender from matching an unknown user.
        projection->participated =
            participatedRootIds.contains(rootId)
            || (!userId.isEmpty() && ((root && byUser(root)) || std::any_of(replies.begin(), replies.end(), byUser)));
        if (root)
            projection->senderMembership = membershipOf(root->senderId);
        projections.push_back(std::move(projection));
    }
    return projections;
}

} // namespace tessaly::features::chat
