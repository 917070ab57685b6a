/*
 * Checks a link, hands it to the system launcher and reports whether that opened it. A refused
 * address returns false without a log entry; a missing launcher or a failed open is logged as
 * well.
 */
#include "shared/widgets/rich_text/link_launcher.h"

#include "core/services/app_log_service.h"
#include "core/services/system_launcher.h"
#include "core/utils/secret_redactor.h"
#include "shared/widgets/rich_text/link_policy.h"

#include <QUrl>

namespace tessaly::widgets {
namespace {

void logFailure(const QString& url, const QString& error)
{
    // An address may carry a token; only its redacted form is logged.
    core::AppLogService::debug(QStringLiteral("Could not launch %1: %2").arg(core::redactUrl(url), error),
                               QStringLiteral("LINK"));
}

} // namespace

// The address is taken by value, so the coroutine owns it and can still log it after the wait.
QCoro::Task<bool> LinkLauncher::launch(QString url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid() || !isOpenableLinkTarget(url))
        co_return false;
    if (!core::SystemLauncher::plugin()) {
        logFailure(url, QStringLiteral("no URL launcher"));
        co_return false;
    }
    if (!co_await core::SystemLauncher::open(parsed)) {
        logFailure(url, QStringLiteral("the system did not open it"));
        co_return false;
    }
    co_return true;
}

} // namespace tessaly::widgets
