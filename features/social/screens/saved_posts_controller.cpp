/*
 * Fills a list model with the feed's saved posts, once at construction and again on each new feed
 * state, and derives a subtitle from the model's count.
 */
#include "features/social/screens/saved_posts_controller.h"

#include "core/social/feed/feed_notifier.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

SavedPostsController::SavedPostsController(QObject* parent)
    : SavedPostsController(*platform::viewProviders(), parent)
{
}

SavedPostsController::SavedPostsController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
    feed_ = providers.listen(core::feedProvider, [this](auto&) { follow(); });
    // The listener alone would leave the list empty until the next feed change.
    follow();
}

void SavedPostsController::follow()
{
    posts_.setPosts(providers_.read(core::feedProvider).getSavedPosts());
    // Sent after the model is filled, since subtitle() reads its count.
    Q_EMIT changed();
}

QString SavedPostsController::subtitle() const
{
    return QString::number(posts_.count()) + u" bài viết • Đồng bộ tài khoản Matrix"_s;
}

} // namespace tessaly::features::social
