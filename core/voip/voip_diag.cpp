/*
 * Joins the bracketed tag, read as Latin-1, and the detail into one message for the app log.
 */
#include "core/voip/voip_diag.h"

#include "core/services/app_log_service.h"

namespace tessaly::core {

void voipDiag(const char* tag, const QString& detail)
{
    AppLogService::info(QStringLiteral("[") + QLatin1StringView(tag) + QStringLiteral("] ") + detail,
                        QStringLiteral("VOIP-DIAG"));
}

} // namespace tessaly::core
