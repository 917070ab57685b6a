#include "app/startup_probe.h"

#include "platform/plugins/process_memory.h"

#include <QDateTime>
#include <QQmlEngine>
#include <cstdio>
#include <utility>

namespace tessaly::app {

StartupProbe* StartupProbe::create(QQmlEngine*, QJSEngine*)
{
    // One probe for the process, whichever engine asks: only the first report counts.
    static StartupProbe probe;
    QQmlEngine::setObjectOwnership(&probe, QQmlEngine::CppOwnership);
    return &probe;
}

void StartupProbe::roomListDrawn()
{
    if (std::exchange(reported_, true) || qEnvironmentVariableIsEmpty("TESSALY_ROOMS_DRAWN_REPORT"))
        return;
    std::printf("rooms-drawn epoch-ms=%lld rss-kib=%ld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                plugins::residentMemoryKib());
    std::fflush(stdout);
}

} // namespace tessaly::app
