#include "features/home/navigation/feed_badge.h"

#include "core/providers/feed_provider.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::home {

FeedBadge::FeedBadge(QObject* parent) : QObject(parent)
{
    if (auto* providers = platform::viewProviders())
        feed_.emplace(providers->listen(core::feedProvider, [this](auto&) { read(); }));
    read();
}

void FeedBadge::read()
{
    auto* providers = platform::viewProviders();
    if (!providers)
        return;
    const core::FeedState& state = providers->read(core::feedProvider).state();
    count_ = state.unreadNotificationsCount;
    hasUnread_ = state.hasUnreadFeedContent;
    Q_EMIT changed();
}

void FeedBadge::markFeedAsSeen()
{
    if (auto* providers = platform::viewProviders())
        providers->read(core::feedProvider).markFeedAsSeen();
}

} // namespace tessaly::features::home
