#include "host/first_frame_report.h"

#include <QDateTime>
#include <QFile>
#include <QQuickWindow>
#include <cstdio>
#include <memory>
#include <utility>

namespace tessaly::host {
namespace {

long residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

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
                    static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), residentKib());
        std::fflush(stdout);
    });
}

} // namespace tessaly::host
