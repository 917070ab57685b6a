#pragma once

#include <QString>

#include <sched.h>

namespace tessaly::bench {

// Cores as Linux lists them ("0,1", "12-14"); empty when the text names none
// of this machine's cores.
cpu_set_t coresNamed(const QString& list);
QString coreList(const cpu_set_t& cores);
// The cores this thread may run on.
cpu_set_t ownCores();
// The last `count` cores of the machine outside `taken`; empty when all are taken.
cpu_set_t otherCores(const cpu_set_t& taken, int count);

// While it lives, the calling thread runs on the cores given (none: where it
// ran); the processes it starts meanwhile keep them.
class ThreadOnCores {
public:
    explicit ThreadOnCores(const cpu_set_t& cores);
    ~ThreadOnCores();
    ThreadOnCores(const ThreadOnCores&) = delete;
    ThreadOnCores& operator=(const ThreadOnCores&) = delete;

private:
    cpu_set_t before_;
    bool moved_ = false;
};

} // namespace tessaly::bench
