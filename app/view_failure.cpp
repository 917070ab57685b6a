/*
 * Writes one error entry to the app log, with the view named in the message and the reason beside
 * it.
 */
#include "app/view_failure.h"

#include "core/services/app_log_service.h"

namespace tessaly::app {

void logViewFailure(const QString& view, const QString& reason)
{
    core::AppLogService::error(QStringLiteral("Không dựng được giao diện %1").arg(view), reason, std::nullopt,
                               QStringLiteral("UI"));
}

} // namespace tessaly::app
