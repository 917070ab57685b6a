#pragma once

#include <QFile>

namespace tessaly::testing {

// A field of the kernel's memory count of this process in bytes; -1 when unknown.
inline qint64 residentStatusBytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').front().toLongLong() * 1024;
    return -1;
}

// The most memory the process has held so far, or since restartPeakResident().
inline qint64 peakResidentBytes()
{
    return residentStatusBytes("VmHWM:");
}

// Starts the peak again from what the process holds now, and returns that: a
// step's peak less it is what the step added, whatever earlier tests or a
// sanitiser's bookkeeping held before. -1 when the kernel refuses.
inline qint64 restartPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    return residentStatusBytes("VmRSS:");
}

} // namespace tessaly::testing
