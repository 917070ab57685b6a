/*
 * Replaces real time with a counter that moves only in advance(), which also runs the due
 * callbacks before it returns.
 */
#pragma once

#include "core/matrix/guard_clock.h"

#include <algorithm>
#include <vector>

namespace tessaly::testing {

// A guard clock the test moves on by hand: the deadlines due on the way
// fire in order, each at its own time.
class ManualGuardClock : public core::GuardClock {
public:
    std::chrono::milliseconds elapsed() const override { return now_; }

    // The list holds only a weak_ptr, so the caller keeps the deadline alive and cancels it by
    // dropping the handle.
    std::shared_ptr<void> schedule(std::chrono::milliseconds delay, std::function<void()> expire) override
    {
        auto handle = std::make_shared<int>(0);
        deadlines_.push_back({now_ + delay, handle, std::move(expire)});
        return handle;
    }

    void advance(std::chrono::milliseconds by)
    {
        const std::chrono::milliseconds until = now_ + by;
        for (;;) {
            // Repeated on every pass, because the callback just run may have cancelled other
            // deadlines.
            std::erase_if(deadlines_, [](const Deadline& d) { return d.handle.expired(); });
            const auto next = std::min_element(deadlines_.begin(), deadlines_.end(),
                                               [](const Deadline& a, const Deadline& b) { return a.due < b.due; });
            if (next == deadlines_.end() || next->due > until)
                break;
            now_ = next->due;
            // Taken out and erased before the call, since the callback may schedule again and
            // invalidate next. With deadlines at 10 and 30, advance(20) fires the first at 10 and
            // ends at 20.
            const std::function<void()> expire = std::move(next->expire);
            deadlines_.erase(next);
            expire();
        }
        now_ = until;
    }

    // Deadlines not yet fired nor cancelled.
    std::size_t pending() const
    {
        return static_cast<std::size_t>(
            std::count_if(deadlines_.begin(), deadlines_.end(), [](const Deadline& d) { return !d.handle.expired(); }));
    }

private:
    struct Deadline {
        std::chrono::milliseconds due;
        std::weak_ptr<void> handle;
        std::function<void()> expire;
    };

    std::chrono::milliseconds now_{0};
    std::vector<Deadline> deadlines_;
};

} // namespace tessaly::testing
