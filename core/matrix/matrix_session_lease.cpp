/*
 * Lets callers wait for the session lease through one attempt shared by the whole process. Here
 * the attempt is granted before it is handed out, so waiting on it returns at once.
 */
#include "core/matrix/matrix_session_lease.h"

#include <QCoroSignal>

namespace tessaly::core {

QCoro::Task<void> MatrixSessionLeaseAttempt::acquired()
{
    // The flags are tested before waiting, so a grant made earlier is not missed. If both are set,
    // the failure wins.
    while (!granted_ && !failure_)
        co_await qCoro(this, &MatrixSessionLeaseAttempt::settled);
    if (failure_)
        std::rethrow_exception(failure_);
}

void MatrixSessionLeaseAttempt::setWaiting(bool waiting)
{
    // Listeners are told on every notice; they decide what a repeat means.
    waiting_ = waiting;
    Q_EMIT changed();
}

void MatrixSessionLeaseAttempt::grant()
{
    granted_ = true;
    Q_EMIT settled();
}

void MatrixSessionLeaseAttempt::fail(std::exception_ptr error)
{
    failure_ = std::move(error);
    Q_EMIT settled();
}

MatrixSessionLeaseAttempt& acquireMatrixSessionLease()
{
    static const std::unique_ptr<MatrixSessionLeaseAttempt> attempt = requestPlatformMatrixSessionLease();
    return *attempt;
}

std::unique_ptr<MatrixSessionLeaseAttempt> requestPlatformMatrixSessionLease()
{
    auto attempt = std::make_unique<MatrixSessionLeaseAttempt>();
    attempt->grant();
    return attempt;
}

} // namespace tessaly::core
