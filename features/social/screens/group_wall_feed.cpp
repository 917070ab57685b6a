/*
 * Narrows the feed to what one wall needs: the functions read core::feedProvider from the
 * container they are given and keep nothing themselves, so a listener calls them again after a
 * change.
 */
#include "features/social/screens/group_wall_feed.h"

#include "core/social/feed/feed_notifier.h"

namespace tessaly::features::social::group_wall_feed {

std::vector<core::PostDto> wallPosts(platform::ProviderContainer& providers, const QString& roomId)
{
    std::vector<core::PostDto> posts;
    for (const core::PostDto& post : providers.read(core::feedProvider).state().posts) {
        // A missing id reads as an empty string, so roomId must not be empty. A post that matches
        // by both ids is still added once.
        if (post.groupId().value_or(QString()) == roomId || post.roomId().value_or(QString()) == roomId)
            posts.push_back(post);
    }
    return posts;
}

int unreadNotificationsCount(platform::ProviderContainer& providers)
{
    return providers.read(core::feedProvider).unreadNotificationsCount();
}

QCoro::Task<void> syncGroupWall(platform::ProviderContainer& providers, QString roomId)
{
    co_await providers.read(core::feedProvider).syncGroupWall(std::move(roomId));
}

platform::Subscription listen(platform::ProviderContainer& providers, std::function<void()> onChange)
{
    return providers.listen(core::feedProvider, [onChange = std::move(onChange)](core::FeedNotifier&) { onChange(); });
}

} // namespace tessaly::features::social::group_wall_feed
