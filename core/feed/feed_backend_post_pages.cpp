/*
 * Forwards a post's reactor lookup straight to the process-wide social network service.
 */
#include "core/feed/feed_backend.h"

namespace tessaly::core {

PostComment::ReactionsByUsers FeedBackend::postReactors(const QString& postId) const
{
    return MatrixSocialService::instance().getPostReactors(postId);
}

} // namespace tessaly::core
