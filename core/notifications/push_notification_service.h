#pragma once

#include "core/notifications/desktop_notification.h"

#include <QCoroTask>

#include <QString>
#include <optional>

namespace tessaly::plugins {
class FirebaseCorePlugin;
}
namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

enum class PushServiceState { uninitialized, initializing, ready, error };

// Push registration. Without a messaging token (the desktop has none) the
// service is ready and registers no pusher.
class PushNotificationService {
public:
    static PushNotificationService& instance();

    void setMessagingPlugin(plugins::FirebaseCorePlugin* plugin) { messaging_ = plugin; }
    // None: nothing is shown.
    void setDisplay(NotificationDisplay* display) { display_ = display; }

    // True when shown; a failure to show is logged, never raised.
    QCoro::Task<bool> showNotification(DesktopNotification notification);
    // Withdraws the notification of that event; errors are logged, never raised.
    void cancelForEvent(const QString& eventId, const QString& roomId);

    QCoro::Task<void> initialize();
    QCoro::Task<bool> requestPermission();
    QCoro::Task<void> cancelBackgroundSummaryOnResume();

    // The homeserver pusher for this device; needs a messaging token.
    QCoro::Task<void> registerMatrixPusher(platform::matrix::MatrixClient* clientOverride);
    QCoro::Task<void> unregisterMatrixPusher(platform::matrix::MatrixClient* client);
    // Forgets the notification history of that account, or of all when none.
    void clearConversationHistory(const std::optional<QString>& userId);
    bool pusherRegistered() const { return pusherRegistered_; }

    PushServiceState state() const { return state_; }

private:
    bool messagingAvailable() const;

    plugins::FirebaseCorePlugin* messaging_ = nullptr;
    NotificationDisplay* display_ = nullptr;
    PushServiceState state_ = PushServiceState::uninitialized;
    bool pusherRegistered_ = false;
};

} // namespace tessaly::core
