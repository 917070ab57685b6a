/*
 * Forwards two more FeedBackend defaults, a post's reactors and a moderation report, straight to
 * the process-wide social service without further checks.
 */
#include "core/social/feed/feed_backend.h"

namespace tessaly::core {

PostComment::ReactionsByUsers FeedBackend::postReactors(const QString& postId) const
{
    return MatrixSocialService::instance().getPostReactors(postId);
}

QCoro::Task<void> FeedBackend::submitModerationReport(QString postId, QString reason)
{
    return MatrixSocialService::instance().submitModerationReport(std::move(postId), std::move(reason));
}

} // namespace tessaly::core
