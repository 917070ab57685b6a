#include "features/home/navigation/feed_badge.h"

#include "core/social/feed/feed_notifier.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::home {

FeedBadge::FeedBadge(QObject* parent) : QObject(parent) {}

void FeedBadge::follow()
{
    auto* providers = platform::viewProviders();
    if (feed_ || !providers)
        return;
    feed_.emplace(providers->listen(core::feedProvider, [this](auto&) { read(); }));
    read();
}

void FeedBadge::read()
{
    auto* providers = platform::viewProviders();
    if (!providers || !feed_)
        return;
    const core::FeedNotifier& feed = providers->read(core::feedProvider);
    count_ = feed.unreadNotificationsCount();
    hasUnread_ = feed.hasUnreadFeedContent();
    Q_EMIT changed();
}

void FeedBadge::markFeedAsSeen()
{
    if (auto* providers = platform::viewProviders())
        providers->read(core::feedProvider).markFeedAsSeen();
}

} // namespace tessaly::features::home
