/*
 * Converts between core lists in text and CPU sets, picks cores outside a given set, and moves the
 * calling thread. A ThreadOnCores notes the thread's current set through ownCores before it moves,
 * and its destructor restores that set only if the move succeeded.
 */
#include "tests/bench/bench_cores.h"

#include <QStringList>

#include <algorithm>
#include <unistd.h>

namespace tessaly::bench {
namespace {

int machineCores()
{
    // Counts configured cores, so ones that are offline are included.
    return int(sysconf(_SC_NPROCESSORS_CONF));
}

} // namespace

cpu_set_t coresNamed(const QString& list)
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        bool firstRead = false;
        bool lastRead = false;
        const int first = ends.first().toInt(&firstRead);
        const int last = ends.size() == 2 ? ends.last().toInt(&lastRead) : first;
        // A part that does not parse is skipped alone: "0,x,2-3" still gives 0, 2 and 3. A
        // reversed range such as "3-1" adds nothing.
        if (!firstRead || (ends.size() == 2 && !lastRead) || ends.size() > 2)
            continue;
        for (int core = std::max(first, 0); core <= last && core < machineCores() && core < CPU_SETSIZE; ++core)
            CPU_SET(core, &cores);
    }
    return cores;
}

QString coreList(const cpu_set_t& cores)
{
    QStringList named;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &cores))
            named << QString::number(core);
    return named.join(QLatin1Char(','));
}

cpu_set_t ownCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    sched_getaffinity(0, sizeof cores, &cores);
    return cores;
}

cpu_set_t otherCores(const cpu_set_t& taken, int count)
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // Goes down from the highest core: with 8 cores, 7 taken and a count of 2, it picks 6 and 5.
    for (int core = machineCores() - 1; core >= 0 && CPU_COUNT(&cores) < count; --core)
        if (!CPU_ISSET(core, &taken))
            CPU_SET(core, &cores);
    return cores;
}

ThreadOnCores::ThreadOnCores(const cpu_set_t& cores) : before_(ownCores())
{
    // sched_setaffinity with 0 moves the calling thread alone; a fork keeps its set.
    moved_ = CPU_COUNT(&cores) > 0 && sched_setaffinity(0, sizeof cores, &cores) == 0;
}

ThreadOnCores::~ThreadOnCores()
{
    if (moved_)
        sched_setaffinity(0, sizeof before_, &before_);
}

} // namespace tessaly::bench
