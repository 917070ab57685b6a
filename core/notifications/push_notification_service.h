#pragma once

#include <QCoroTask>

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace tessaly::plugins {
class FirebaseCorePlugin;
}
namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

enum class PushServiceState { uninitialized, initializing, ready, error };

class SystemNotificationService;

// One desktop notification of a room event.
struct EventNotificationRequest {
    QString body;
    QString title;
    QString eventId;
    QString roomId;
};

// Push registration. Without a messaging token (the desktop has none) the
// service is ready and registers no pusher.
class PushNotificationService {
public:
    PushNotificationService();
    ~PushNotificationService();
    static PushNotificationService& instance();

    void setMessagingPlugin(plugins::FirebaseCorePlugin* plugin) { messaging_ = plugin; }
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

    // --- desktop notifications of room events
    // True when shown; a failure is logged and gives false.
    QCoro::Task<bool> showNotification(EventNotificationRequest request);
    // Withdraws the notification of that event; nothing for an empty id. Without
    // a room, the room that recorded the event is used.
    void cancelForEvent(const QString& eventId, const std::optional<QString>& roomId = std::nullopt);
    // Withdraws every notification shown for the room; nothing for an empty id.
    void cancelForRoom(const QString& roomId);
    // Where the notifications go; the operating system's by default.
    void setSystemNotifications(std::unique_ptr<SystemNotificationService> system);

private:
    bool messagingAvailable() const;

    void withdraw(const QString& eventId);

    std::unique_ptr<SystemNotificationService> system_;
    // Event ids of the notifications shown, per room.
    QHash<QString, QStringList> shownByRoom_;

    plugins::FirebaseCorePlugin* messaging_ = nullptr;
    PushServiceState state_ = PushServiceState::uninitialized;
    bool pusherRegistered_ = false;
};

} // namespace tessaly::core
