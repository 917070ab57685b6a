#pragma once

#include "tests/support/await_ceiling.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>

namespace tessaly::testing {

// Runs the event loop until the condition holds when the loop is about to
// wait, or until the limit passes. Returns whether the condition held there.
// The loop still runs one more round after it is told to quit, so a timer due
// at that moment may change the state before the return; the result is what
// was seen, not what is seen after that round.
inline bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kAwaitCeiling)
{
    if (done())
        return true;
    bool held = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     [&] {
                         if (!held && done()) {
                             held = true;
                             loop.quit();
                         }
                     });
    deadline.start(limit);
    loop.exec();
    return held || done();
}

} // namespace tessaly::testing
