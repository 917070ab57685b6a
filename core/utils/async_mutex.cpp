#include "core/utils/async_mutex.h"

#include <QTimer>

namespace tessaly::core {

AsyncMutex::Lock::~Lock()
{
    if (mutex_)
        mutex_->release();
}

bool AsyncMutex::Awaiter::await_ready() noexcept
{
    if (mutex_.held_)
        return false;
    mutex_.held_ = true;
    return true;
}

void AsyncMutex::Awaiter::await_suspend(std::coroutine_handle<> waiter)
{
    mutex_.waiters_.push_back(waiter);
}

void AsyncMutex::release()
{
    if (waiters_.empty()) {
        held_ = false;
        return;
    }
    // Ownership passes straight to the next waiter, so no newcomer can overtake it.
    const std::coroutine_handle<> next = waiters_.front();
    waiters_.pop_front();
    QTimer::singleShot(0, [next] { next.resume(); });
}

} // namespace tessaly::core
