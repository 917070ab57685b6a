/*
 * Writes one log line per start-up moment, gated by an environment variable that is read again on
 * each call. mark takes the process age itself and passes it to markAt, which drops repeats.
 */
#include "core/services/startup_trace.h"

#include "core/services/app_log_service.h"
#include "platform/plugins/process_clock.h"
#include "platform/plugins/process_memory.h"

#include <QSet>

namespace tessaly::core {

bool StartupTrace::enabled()
{
    return qEnvironmentVariable("TESSALY_STARTUP_TRACE") == QLatin1String("1");
}

void StartupTrace::mark(const QString& moment)
{
    if (enabled())
        markAt(moment, plugins::processAgeMs());
}

void StartupTrace::markAt(const QString& moment, long long ageMs)
{
    static QSet<QString> passed;
    if (!enabled() || passed.contains(moment))
        return;
    passed.insert(moment);
    const long kib = plugins::residentMemoryKib();
    // Integer division rounds down: 2047 KiB is logged as 1 MB.
    AppLogService::info(moment + QStringLiteral(" at ") + QString::number(ageMs) + QStringLiteral(" ms, ")
                            + QString::number(kib / 1024) + QStringLiteral(" MB"),
                        QStringLiteral("STARTUP"));
}

} // namespace tessaly::core
