#pragma once

#include <QTimer>
#include <coroutine>
#include <utility>
#include <vector>

namespace tessaly::platform::matrix {

// Coroutines park here until releaseAll(); each goes on at a later turn of
// the event loop, never inside the releasing call. (Awaiting a signal that
// fires twice in a row would resume a waiter twice.)
class WaitList {
public:
    WaitList() = default;
    WaitList(const WaitList&) = delete;
    WaitList& operator=(const WaitList&) = delete;
    // Waiters go on and find their owner gone.
    ~WaitList() { releaseAll(); }

    auto wait()
    {
        struct Awaiter {
            WaitList& list;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle) { list.waiting_.push_back(handle); }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }

    void releaseAll()
    {
        for (std::coroutine_handle<> handle : std::exchange(waiting_, {}))
            QTimer::singleShot(0, [handle] { handle.resume(); });
    }

private:
    std::vector<std::coroutine_handle<>> waiting_;
};

} // namespace tessaly::platform::matrix
