#pragma once

#include <QCoroTask>
#include <chrono>
#include <functional>
#include <stdexcept>

namespace tessaly::core {

class TimeoutError : public std::runtime_error {
public:
    explicit TimeoutError(std::chrono::milliseconds limit);
};

// Awaits the work for at most the limit and raises TimeoutError after it.
// Work that outlives the limit goes on; its later result or error is dropped.
QCoro::Task<void> awaitWithin(std::function<QCoro::Task<void>()> work, std::chrono::milliseconds limit);

} // namespace tessaly::core
