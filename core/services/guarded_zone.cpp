#include "core/services/guarded_zone.h"

#include "core/services/app_log_service.h"
#include "core/utils/debug_console.h"

namespace tessaly::core {
QString describeError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

namespace {

QCoro::Task<void> guarded(QCoro::Task<void> work)
{
    try {
        co_await std::move(work);
    } catch (...) {
        reportZoneError(std::current_exception());
    }
}

} // namespace

void reportZoneError(const std::exception_ptr& error)
{
    const QString text = describeError(error);
    // C++ exceptions carry no stack trace; the text is all there is.
    AppLogService::error(QStringLiteral("Uncaught zone error: ") + text, text, std::nullopt,
                         QStringLiteral("ZONE"));
    debugConsole(QStringLiteral("🔥 Uncaught error in main: ") + text);
}

void spawn(QCoro::Task<void> work)
{
    // The wrapper starts at once and frees itself when it ends.
    guarded(std::move(work));
}

} // namespace tessaly::core
