#include "core/notifications/in_app_notification_service.h"

namespace tessaly::core {

InAppNotificationService& InAppNotificationService::instance()
{
    static InAppNotificationService service;
    return service;
}

void InAppNotificationService::notify(const InAppNotification& notification)
{
    const bool social = notification.type == QLatin1String("social");
    if (!notification.forceShow && !social
        && (activeRoomId_ == notification.roomId || (isMuted_ && isMuted_(notification.roomId))))
        return;
    Q_EMIT published(notification);
}

} // namespace tessaly::core
