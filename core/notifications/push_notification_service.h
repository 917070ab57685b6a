#pragma once

#include <QCoroTask>

namespace tessaly::plugins {
class FirebaseCorePlugin;
}

namespace tessaly::core {

enum class PushServiceState { uninitialized, initializing, ready, error };

// Push registration. Without a messaging token (the desktop has none) the
// service is ready and registers no pusher.
class PushNotificationService {
public:
    static PushNotificationService& instance();

    void setMessagingPlugin(plugins::FirebaseCorePlugin* plugin) { messaging_ = plugin; }

    QCoro::Task<void> initialize();
    QCoro::Task<bool> requestPermission();
    QCoro::Task<void> cancelBackgroundSummaryOnResume();

    PushServiceState state() const { return state_; }

private:
    bool messagingAvailable() const;

    plugins::FirebaseCorePlugin* messaging_ = nullptr;
    PushServiceState state_ = PushServiceState::uninitialized;
};

} // namespace tessaly::core
