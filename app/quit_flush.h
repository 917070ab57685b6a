#pragma once

#include <QCoroTask>
#include <chrono>
#include <functional>

namespace tessaly::app {

// Runs the flush to its end, or until the limit passes, before returning:
// the event loop of the closing app no longer runs unfinished work.
void runBeforeQuit(std::function<QCoro::Task<void>()> flush, std::chrono::milliseconds limit);

// When the app quits, the draft store's flushers (composer drafts, the
// receipt history) save what a pending timer would have saved later.
void installQuitFlush();

} // namespace tessaly::app
