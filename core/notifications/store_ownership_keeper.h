#pragma once

#include <QCoroTask>
#include <QTimer>
#include <functional>

namespace tessaly::core {

// Holds the lease that says this process owns the local stores, renewed
// while the app runs.
class StoreOwnershipKeeper {
public:
    static constexpr qint64 kLeaseMs = 180'000;
    static constexpr int kRenewMs = 45'000;
    static constexpr qint64 kForegroundMs = 20'000;

    static StoreOwnershipKeeper& instance();

    QCoro::Task<void> start();
    // Releases the lease and follows the app's lifecycle no more.
    QCoro::Task<void> stop();
    bool holdsLease() const { return holds_; }

    // Tests pin the clock.
    void setClockForTesting(std::function<qint64()> nowMs) { nowMs_ = std::move(nowMs); }

private:
    bool acquire();
    void tick();
    void release();
    void onLifecycle(int state);
    void markForeground();
    void markBackground();
    qint64 now() const;

    bool started_ = false;
    bool holds_ = false;
    QTimer renewal_;
    QMetaObject::Connection lifecycle_;
    std::function<qint64()> nowMs_;
};

} // namespace tessaly::core
