#include "core/notifications/push_notification_service.h"

#include "core/services/error_type_name.h"
#include "core/utils/debug_console.h"
#include "platform/plugins/firebase_core_plugin.h"

namespace tessaly::core {

PushNotificationService& PushNotificationService::instance()
{
    static PushNotificationService service;
    return service;
}

bool PushNotificationService::messagingAvailable() const
{
    return messaging_ && messaging_->isAvailable();
}

QCoro::Task<void> PushNotificationService::initialize()
{
    if (state_ == PushServiceState::ready)
        co_return;
    state_ = PushServiceState::initializing;
    // Pusher registration comes with the notification pipeline; it needs a
    // messaging token, which this desktop never has.
    if (!messagingAvailable())
        debugConsole(QStringLiteral("ℹ️ Push messaging unavailable on this platform; no pusher registered"));
    state_ = PushServiceState::ready;
}

QCoro::Task<bool> PushNotificationService::requestPermission()
{
    if (state_ == PushServiceState::uninitialized)
        co_await initialize();
    // Desktop notifications need no permission; only messaging would ask.
    co_return true;
}

QCoro::Task<void> PushNotificationService::cancelBackgroundSummaryOnResume()
{
    // No background summaries are scheduled yet, so there is none to cancel.
    co_return;
}

QCoro::Task<void> PushNotificationService::registerMatrixPusher(platform::matrix::MatrixClient* clientOverride)
{
    // A pusher needs a messaging token, and this desktop never gets one.
    pusherRegistered_ = false;
    debugConsole(clientOverride ? QStringLiteral("ℹ️ Matrix pusher not registered: no messaging token on this device")
                                : QStringLiteral("ℹ️ Matrix pusher not registered: no signed-in client"));
    co_return;
}

QCoro::Task<void> PushNotificationService::unregisterMatrixPusher(platform::matrix::MatrixClient*)
{
    // Without a token no pusher was registered, so there is none to delete.
    pusherRegistered_ = false;
    co_return;
}

QCoro::Task<bool> PushNotificationService::showNotification(DesktopNotification notification)
{
    if (!display_)
        co_return false;
    try {
        co_return display_->show(notification);
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("⚠️ Error showing notification: ") + errorTypeName(std::current_exception()));
        co_return false;
    }
}

void PushNotificationService::cancelForEvent(const QString& eventId, const QString& roomId)
{
    if (eventId.isEmpty() || !display_)
        return;
    try {
        display_->withdraw(eventId, roomId);
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("⚠️ Error cancelling notification: ") + errorTypeName(std::current_exception()));
    }
}

void PushNotificationService::clearConversationHistory(const std::optional<QString>&)
{
    // No notification was shown yet, so no history is kept.
}

} // namespace tessaly::core
