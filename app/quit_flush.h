#pragma once

#include <QCoroTask>
#include <chrono>
#include <functional>

namespace tessaly::app {

// Runs the flush to its end, or until the limit passes, before returning:
// the event loop of the closing app no longer runs unfinished work.
void runBeforeQuit(std::function<QCoro::Task<void>()> flush, std::chrono::milliseconds limit);

// The draft store's flushers (composer drafts, the receipt history) save
// what a pending timer would have saved later; a call's media is released
// and the call engine let go; every open database is checkpointed.
void flushBeforeQuit();

// Runs flushBeforeQuit when the app quits.
void installQuitFlush();

} // namespace tessaly::app
