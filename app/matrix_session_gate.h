#pragma once

#include <QCoroTask>
#include <functional>

namespace tessaly::core {
class MatrixSessionLeaseAttempt;
}

namespace tessaly::app {

// Runs the step once this process holds the session lease, showing the
// waiting app (at most once) while another window holds it.
QCoro::Task<void> runMatrixSessionGate(std::function<QCoro::Task<void>()> step,
                                       core::MatrixSessionLeaseAttempt& attempt,
                                       std::function<void()> showWaitingApp);

} // namespace tessaly::app
