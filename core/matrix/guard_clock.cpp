/*
 * Builds the clock on Qt, with one stopwatch and a single-shot timer per deadline. The returned
 * handle owns the timer, so a caller that drops it gets no callback, and the scheduling thread
 * needs a running event loop.
 */
#include "core/matrix/guard_clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace tessaly::core {
namespace {

class SystemGuardClock : public GuardClock {
public:
    SystemGuardClock() { stopwatch_.start(); }

    std::chrono::milliseconds elapsed() const override { return std::chrono::milliseconds(stopwatch_.elapsed()); }

    std::shared_ptr<void> schedule(std::chrono::milliseconds delay, std::function<void()> expire) override
    {
        // Deleted later: the handle may be dropped from inside its own timeout.
        std::shared_ptr<QTimer> timer(new QTimer, [](QTimer* t) {
            // Deletion waits for the event loop, so the timer is stopped now to keep it from
            // firing meanwhile.
            t->stop();
            t->deleteLater();
        });
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(expire));
        timer->start(delay);
        return timer;
    }

private:
    QElapsedTimer stopwatch_;
};

} // namespace

std::shared_ptr<GuardClock> GuardClock::system()
{
    return std::make_shared<SystemGuardClock>();
}

} // namespace tessaly::core
