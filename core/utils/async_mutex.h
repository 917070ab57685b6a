#pragma once

#include <coroutine>
#include <deque>

namespace tessaly::core {

// Lets one coroutine at a time through a section that spans awaits. Waiters
// enter in the order they arrived; each is resumed from the event loop, so a
// release never runs the next holder inside the releasing coroutine.
class AsyncMutex {
public:
    // Held while it lives.
    class Lock {
    public:
        explicit Lock(AsyncMutex* mutex) : mutex_(mutex) {}
        Lock(Lock&& other) noexcept : mutex_(other.mutex_) { other.mutex_ = nullptr; }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        Lock& operator=(Lock&&) = delete;
        ~Lock();

    private:
        AsyncMutex* mutex_;
    };

    class Awaiter {
    public:
        explicit Awaiter(AsyncMutex& mutex) : mutex_(mutex) {}
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> waiter);
        Lock await_resume() noexcept { return Lock(&mutex_); }

    private:
        AsyncMutex& mutex_;
    };

    AsyncMutex() = default;
    AsyncMutex(const AsyncMutex&) = delete;
    AsyncMutex& operator=(const AsyncMutex&) = delete;

    // co_await mutex.lock() yields the Lock.
    Awaiter lock() { return Awaiter(*this); }

private:
    void release();

    bool held_ = false;
    std::deque<std::coroutine_handle<>> waiters_;
};

} // namespace tessaly::core
