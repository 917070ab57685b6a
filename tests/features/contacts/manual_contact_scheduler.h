/*
 * Records scheduled callbacks in place of running them on a timer. Each Slot is shared by the
 * tasks list and the handle given to the caller, so cancelling through the handle shows up in
 * pending(), and a test can still read the slot after the handle is gone.
 */
#pragma once

#include "features/contacts/providers/contact_list_scheduler.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace tessaly::features::contacts {

// Fires the online-first lists' quiet periods when the test says so; keeps
// each task's delay and fate.
class ManualContactScheduler : public ContactListScheduler {
public:
    struct Slot {
        std::chrono::milliseconds delay;
        std::function<void()> callback;
        bool cancelled = false;
        bool fired = false;
    };

    std::unique_ptr<ContactListScheduledTask> schedule(std::chrono::milliseconds delay,
                                                       std::function<void()> callback) override
    {
        auto slot = std::make_shared<Slot>(Slot{delay, std::move(callback)});
        tasks.push_back(slot);
        return std::make_unique<Task>(slot);
    }
    std::vector<std::shared_ptr<Slot>> pending() const
    {
        std::vector<std::shared_ptr<Slot>> live;
        for (const auto& slot : tasks) {
            if (!slot->cancelled && !slot->fired)
                live.push_back(slot);
        }
        return live;
    }
    void fire(const std::shared_ptr<Slot>& slot)
    {
        // Marked before the callback runs, so a pending() called from inside it no longer lists
        // this slot.
        slot->fired = true;
        slot->callback();
    }
    // Runs every task neither cancelled nor fired; how many ran.
    int fireAll()
    {
        // A callback may schedule again and grow tasks, so the loop runs on a copy; the new slot
        // waits for the next call and is not counted.
        const auto live = pending();
        for (const auto& slot : live)
            fire(slot);
        return static_cast<int>(live.size());
    }

    std::vector<std::shared_ptr<Slot>> tasks;

private:
    class Task : public ContactListScheduledTask {
    public:
        explicit Task(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) {}
        void cancel() override { slot_->cancelled = true; }

    private:
        std::shared_ptr<Slot> slot_;
    };
};

} // namespace tessaly::features::contacts
