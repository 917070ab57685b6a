/*
 * Finds one post in the feed by its id and passes a copy, or nothing, to the subclass, both when
 * the id changes and when the feed does.
 */
#include "features/social/widgets/post_region_source.h"

#include "core/social/feed/feed_notifier.h"

namespace tessaly::features::social {

PostRegionSource::PostRegionSource(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
    feed_ = providers.listen(core::feedProvider, [this](auto&) { follow(); });
}

void PostRegionSource::setPostId(const QString& postId)
{
    if (postId == postId_)
        return;
    postId_ = postId;
    // Sent before the post is read, so a handler still sees what the subclass drew for the former
    // id.
    Q_EMIT postIdChanged();
    follow();
}

void PostRegionSource::follow()
{
    std::optional<core::PostDto> found;
    if (!postId_.isEmpty()) {
        for (const core::PostDto& post : providers_.read(core::feedProvider).state().posts) {
            if (post.id() == postId_) {
                found = post;
                break;
            }
        }
    }
    takePost(found);
}

} // namespace tessaly::features::social
