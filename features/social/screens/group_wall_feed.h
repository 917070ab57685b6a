#pragma once

#include "core/veska/post_dto.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <vector>

namespace tessaly::features::social {

// What the wall's screen reads of the feed and asks of it.
namespace group_wall_feed {

// The feed's posts that belong to the room, by their group or their room, in
// the feed's order.
std::vector<core::PostDto> wallPosts(platform::ProviderContainer& providers, const QString& roomId);
int unreadNotificationsCount(platform::ProviderContainer& providers);
// Loads the room's history and syncs the feed again.
QCoro::Task<void> syncGroupWall(platform::ProviderContainer& providers, QString roomId);
[[nodiscard]] platform::Subscription listen(platform::ProviderContainer& providers, std::function<void()> onChange);

} // namespace group_wall_feed

} // namespace tessaly::features::social
