#pragma once

#include "tests/support/next_signal.h"

#include <QAbstractEventDispatcher>
#include <chrono>
#include <functional>

namespace tessaly::testing {

// Runs the event loop until the condition holds when the loop falls idle, or
// until the limit passes. Returns whether the condition holds.
inline bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kAwaitCeiling)
{
    return waitUntil(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, done, limit);
}

} // namespace tessaly::testing
