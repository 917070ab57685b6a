/*
 * Supplies the real clock for calls: system time plus single-shot Qt timers, each owned by the
 * handle that schedule returns. One shared instance serves all callers, and its timers need a
 * thread with a running event loop.
 */
#include "core/voip/call_clock.h"

#include <QDateTime>
#include <QTimer>

namespace tessaly::core {

namespace {

class SystemCallClock final : public CallClock {
public:
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }

    std::shared_ptr<void> schedule(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, std::move(fire));
        timer->start(delay);
        // The handle may be dropped by the very callback it fires.
        return std::shared_ptr<void>(timer, [](void* held) {
            auto* timer = static_cast<QTimer*>(held);
            // Stopping first prevents a late firing; deleteLater waits until the timer is no
            // longer emitting its signal.
            timer->stop();
            timer->deleteLater();
        });
    }
};

} // namespace

std::shared_ptr<CallClock> CallClock::system()
{
    static const auto clock = std::make_shared<SystemCallClock>();
    return clock;
}

} // namespace tessaly::core
