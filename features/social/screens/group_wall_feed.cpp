#include "features/social/screens/group_wall_feed.h"

#include "core/providers/feed_provider.h"

namespace tessaly::features::social::group_wall_feed {

std::vector<core::PostDto> wallPosts(platform::ProviderContainer&, const QString&)
{
    return {};
}

int unreadNotificationsCount(platform::ProviderContainer& providers)
{
    return providers.read(core::feedProvider).state().unreadNotificationsCount;
}

QCoro::Task<void> syncGroupWall(platform::ProviderContainer&, QString)
{
    co_return;
}

platform::Subscription listen(platform::ProviderContainer& providers, std::function<void()> onChange)
{
    return providers.listen(core::feedProvider, [onChange = std::move(onChange)](core::FeedNotifier&) { onChange(); });
}

} // namespace tessaly::features::social::group_wall_feed
