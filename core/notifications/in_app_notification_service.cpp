#include "core/notifications/in_app_notification_service.h"

namespace tessaly::core {

InAppNotificationService& InAppNotificationService::instance()
{
    static InAppNotificationService service;
    return service;
}

InAppDelivery InAppNotificationService::notify(const InAppNotification& notification)
{
    const bool filtered = !notification.forceShow && notification.type != QLatin1String("social");
    if (filtered && activeRoomId_ == notification.roomId)
        return InAppDelivery::roomOpen;
    if (filtered && isMuted_ && isMuted_(notification.roomId))
        return InAppDelivery::roomMuted;
    Q_EMIT published(notification);
    return InAppDelivery::published;
}

} // namespace tessaly::core
