/*
 * Derives one post's comment list from the feed's state, as a computed value per post id.
 */
#include "features/social/providers/post_comments_provider.h"

#include "core/social/feed/feed_notifier.h"

namespace tessaly::features::social {

const platform::Family<platform::Computed<QList<core::PostComment>>> postCommentsProvider =
    platform::computedFamily<QList<core::PostComment>>(
        QStringLiteral("postCommentsProvider"),
        [](platform::Ref& ref, const QString& postId) {
            // Watching the feed ties this value to its changes; an id without an entry gives an
            // empty list.
            return ref.watch(core::feedProvider).state().commentsByPost.value(postId);
        },
        platform::Lifetime::autoDispose);

} // namespace tessaly::features::social
