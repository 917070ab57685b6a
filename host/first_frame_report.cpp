#include "host/first_frame_report.h"

#include "platform/plugins/process_memory.h"

#include <QDateTime>
#include <QQuickWindow>
#include <cstdio>
#include <memory>
#include <utility>

namespace tessaly::host {

void reportFirstFrameIfAsked(QQuickWindow* window)
{
    if (qEnvironmentVariableIsEmpty("TESSALY_FIRST_FRAME_REPORT"))
        return;
    // Frames may be swapped on the render thread; the report arrives queued,
    // possibly several times, and only the first one counts.
    auto reported = std::make_shared<bool>(false);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [reported] {
        if (std::exchange(*reported, true))
            return;
        std::printf("first-frame epoch-ms=%lld rss-kib=%ld\n",
                    static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), plugins::residentMemoryKib());
        std::fflush(stdout);
    });
}

} // namespace tessaly::host
