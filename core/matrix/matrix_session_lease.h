#pragma once

#include "platform/state/observable.h"

#include <QCoroTask>
#include <exception>
#include <memory>
#include <optional>

namespace tessaly::core {

// The outcome of asking for the per-process session lease. One per process.
class MatrixSessionLeaseAttempt : public platform::Observable {
    Q_OBJECT
public:
    MatrixSessionLeaseAttempt() = default;

    // Completes when this process holds the lease; raises when it cannot be had.
    QCoro::Task<void> acquired();
    // True while another window of the app still holds the lease.
    bool waiting() const { return waiting_; }

    // Used by a platform variant that really waits.
    void setWaiting(bool waiting);
    void grant();
    void fail(std::exception_ptr error);

Q_SIGNALS:
    void settled();

private:
    bool waiting_ = false;
    bool granted_ = false;
    std::exception_ptr failure_;
};

// The process's attempt, created on first call.
MatrixSessionLeaseAttempt& acquireMatrixSessionLease();

// The desktop variant: granted at once, never waits.
std::unique_ptr<MatrixSessionLeaseAttempt> requestPlatformMatrixSessionLease();

} // namespace tessaly::core
