#include "platform/plugins/process_clock.h"

#include <QFile>
#include <QList>
#include <ctime>

#ifdef __linux__
#include <unistd.h>
#endif

namespace tessaly::plugins {

long long processAgeMs()
{
#ifndef __linux__
    return -1;
#else
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The command name may hold spaces; the fields are counted after its ')'.
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return -1;
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    // Field 22 of the file, the start time in ticks since boot, is the 20th after the name.
    constexpr int kStartTimeAfterName = 19;
    bool ok = false;
    const long long startTicks = fields.value(kStartTimeAfterName).toLongLong(&ok);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!ok || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    const long long nowMs = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    return nowMs - startTicks * 1000 / ticksPerSecond;
#endif
}

} // namespace tessaly::plugins
