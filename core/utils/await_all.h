#pragma once

#include <QCoroTask>
#include <vector>

namespace tessaly::core {

// Waits for every task (each already running) and then fails with the first
// error in list order, if any: no task is left running behind a failure.
QCoro::Task<void> awaitAll(std::vector<QCoro::Task<void>> tasks);

} // namespace tessaly::core
