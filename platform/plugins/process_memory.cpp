#include "platform/plugins/process_memory.h"

#include <QFile>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tessaly::plugins {

long residentMemoryKib()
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

void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void keepLargeBlocksOutOfHeap()
{
#ifdef __GLIBC__
    // Setting the bar also stops the allocator from moving it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace tessaly::plugins
