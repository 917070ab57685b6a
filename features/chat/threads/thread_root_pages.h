#pragma once

#include "core/rooms/threads/thread_caches.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

// What a list of a room's threads follows: the room's thread projections,
// summaries and unread count; nothing without a room.
std::vector<platform::Subscription> followRoomThreads(platform::ProviderContainer& providers, const QString& roomId,
                                                      std::function<void()> changed);

// The room's unread threads; 0 without a room.
int roomUnreadThreadCount(platform::ProviderContainer& providers, const QString& roomId);

// One page of the room's thread roots (only the user's with mine) into the
// room service's caches; none, logged, when it failed or there is no service.
QCoro::Task<std::optional<core::MatrixThreadsPage>> fetchThreadRootPage(QString roomId, std::optional<QString> from,
                                                                        bool mine);

// A page came into the caches: the room's projections and summaries read them again.
void threadPageArrived(platform::ProviderContainer& providers, const QString& roomId);

} // namespace tessaly::features::chat
