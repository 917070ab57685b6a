#include "core/notifications/in_app_notification_service.h"

namespace tessaly::core {

InAppNotificationService& InAppNotificationService::instance()
{
    static InAppNotificationService service;
    return service;
}

InAppDelivery InAppNotificationService::notify(const InAppNotification& notification)
{
    const bool social = notification.type == QLatin1String("social");
    if (social && !notification.forceShow && activePostId_ && notification.postId == activePostId_)
        return InAppDelivery::postOpen;
    const bool filtered = !notification.forceShow && !social;
    if (filtered && activeRoomId_ == notification.roomId)
        return InAppDelivery::roomOpen;
    if (filtered && isMuted_ && isMuted_(notification.roomId))
        return InAppDelivery::roomMuted;
    Q_EMIT published(notification);
    return InAppDelivery::published;
}

} // namespace tessaly::core
