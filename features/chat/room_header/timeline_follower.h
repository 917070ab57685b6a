#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace tessaly::core {
class TimelineNotifier;
struct TimelineState;
} // namespace tessaly::core

namespace tessaly::features::chat {

// Follows one room's timeline holder for a view's controller: calls back
// when the provider gives a new holder and whenever its state changes.
class TimelineFollower : public QObject {
public:
    TimelineFollower(platform::ProviderContainer& providers, std::function<void()> changed);
    ~TimelineFollower() override;

    // "" lets the timeline go.
    void follow(const QString& roomId);
    // None while nothing is followed.
    const core::TimelineState* state() const;
    const std::shared_ptr<core::TimelineNotifier>& notifier() const { return notifier_; }

private:
    void attach(const std::shared_ptr<core::TimelineNotifier>& notifier);

    platform::ProviderContainer& providers_;
    std::function<void()> changed_;
    platform::Subscription subscription_;
    std::shared_ptr<core::TimelineNotifier> notifier_;
};

} // namespace tessaly::features::chat
