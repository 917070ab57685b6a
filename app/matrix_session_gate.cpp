/*
 * Waits for the lease attempt to succeed before running the step, and passes a failed attempt on
 * to the caller without running it.
 */
#include "app/matrix_session_gate.h"

#include "core/matrix/matrix_session_lease.h"

namespace tessaly::app {

QCoro::Task<void> runMatrixSessionGate(std::function<QCoro::Task<void>()> step,
                                       core::MatrixSessionLeaseAttempt& attempt,
                                       std::function<void()> showWaitingApp)
{
    bool shown = false;
    auto test = [&] {
        if (!shown && attempt.waiting()) {
            shown = true;
            showWaitingApp();
        }
    };
    const auto listener = QObject::connect(&attempt, &platform::Observable::changed, test);
    // The attempt may be waiting already, before any change is signalled.
    test();
    std::exception_ptr failure;
    try {
        co_await attempt.acquired();
    } catch (...) {
        failure = std::current_exception();
    }
    // The listener refers to locals of this coroutine, so it is removed on success and failure
    // alike before going on.
    QObject::disconnect(listener);
    if (failure)
        std::rethrow_exception(failure);
    co_await step();
}

} // namespace tessaly::app
