#include "core/notifications/in_app_notification_service.h"

namespace tessaly::core {

InAppNotificationService& InAppNotificationService::instance()
{
    static InAppNotificationService service;
    return service;
}

} // namespace tessaly::core
