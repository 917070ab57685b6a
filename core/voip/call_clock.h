#pragma once

#include <QtGlobal>
#include <chrono>
#include <functional>
#include <memory>

namespace tessaly::core {

// Wall time and one-shot deadlines of calls, so that tests move time on by
// hand instead of waiting.
class CallClock {
public:
    virtual ~CallClock() = default;

    // Milliseconds since the Unix epoch.
    virtual qint64 nowMs() const = 0;
    // Calls `fire` once after `delay` on the event loop; dropping the handle
    // first cancels it.
    [[nodiscard]] virtual std::shared_ptr<void> schedule(std::chrono::milliseconds delay,
                                                         std::function<void()> fire) = 0;

    static std::shared_ptr<CallClock> system();
};

} // namespace tessaly::core
