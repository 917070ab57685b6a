#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tessaly::core {

// Monotonic time and one-shot deadlines for the key traffic guards, so that
// tests can move time on by hand instead of waiting.
class GuardClock {
public:
    virtual ~GuardClock() = default;

    // Time since the clock was made; wall-clock changes do not move it.
    virtual std::chrono::milliseconds elapsed() const = 0;
    // Calls `expire` once after `delay`; dropping the handle first cancels it.
    [[nodiscard]] virtual std::shared_ptr<void> schedule(std::chrono::milliseconds delay,
                                                         std::function<void()> expire) = 0;

    // A stopwatch started now, with deadlines on the event loop.
    static std::shared_ptr<GuardClock> system();
};

} // namespace tessaly::core
