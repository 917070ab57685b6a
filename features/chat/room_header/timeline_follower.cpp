/*
 * Keeps one live connection to the followed room's timeline holder. follow() drops the old
 * provider subscription and holder before it listens for the new room, and attach() reports each
 * swap through the callback.
 */
#include "features/chat/room_header/timeline_follower.h"

#include "core/providers/session_providers.h"
#include "core/rooms/timeline_notifier.h"

namespace tessaly::features::chat {

TimelineFollower::TimelineFollower(platform::ProviderContainer& providers, std::function<void()> changed)
    : providers_(providers), changed_(std::move(changed))
{
}

TimelineFollower::~TimelineFollower() = default;

void TimelineFollower::follow(const QString& roomId)
{
    subscription_ = {};
    attach(nullptr);
    if (roomId.isEmpty())
        return;
    subscription_ = providers_.listen(core::timelineNotifierProvider(roomId), [this](auto& holder) { attach(holder.value()); });
    // attach() ignores a holder it already has, so reading the current one here cannot connect
    // twice.
    attach(providers_.read(core::timelineNotifierProvider(roomId)).value());
}

const core::TimelineState* TimelineFollower::state() const
{
    return notifier_ ? &notifier_->state() : nullptr;
}

void TimelineFollower::attach(const std::shared_ptr<core::TimelineNotifier>& notifier)
{
    if (notifier == notifier_)
        return;
    // Others may share the old holder and keep it alive, so its signal has to be cut explicitly.
    if (notifier_)
        disconnect(notifier_.get(), nullptr, this, nullptr);
    notifier_ = notifier;
    if (notifier_)
        connect(notifier_.get(), &platform::Observable::changed, this, [this] { changed_(); });
    changed_();
}

} // namespace tessaly::features::chat
