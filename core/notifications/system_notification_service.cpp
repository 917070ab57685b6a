/*
 * Throws on initialisation, which TaskReminderService::ensurePlugin catches, leaving reminders to
 * the in-app service.
 */
#include "core/notifications/system_notification_service.h"

#include <stdexcept>

namespace tessaly::core {

void DesktopSystemNotificationService::initialize()
{
    throw std::runtime_error("no notification settings for this platform");
}

} // namespace tessaly::core
