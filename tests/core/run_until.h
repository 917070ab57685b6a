#pragma once

#include "tests/support/await_ceiling.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>

namespace tessaly::testing {

// Runs the event loop until the condition holds when the loop falls idle, or
// until the limit passes. Returns whether the condition holds.
// Quits from inside the dispatcher's idle signal rather than resuming a
// coroutine, so nothing else runs between the condition and the return.
inline bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kAwaitCeiling)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     [&] {
                         if (done())
                             loop.quit();
                     });
    deadline.start(limit);
    loop.exec();
    return done();
}

} // namespace tessaly::testing
