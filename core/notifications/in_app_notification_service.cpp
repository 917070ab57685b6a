#include "core/notifications/in_app_notification_service.h"

namespace tessaly::core {

InAppNotificationService& InAppNotificationService::instance()
{
    static InAppNotificationService service;
    return service;
}

void InAppNotificationService::notify(const InAppNotification& notification)
{
    // The user reads that room already; social items follow the open post instead.
    if (!notification.forceShow && notification.type != QLatin1String("social") && activeRoomId_
        && *activeRoomId_ == notification.roomId)
        return;
    Q_EMIT published(notification);
}

} // namespace tessaly::core
