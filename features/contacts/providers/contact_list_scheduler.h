#pragma once

#include "platform/state/computed.h"

#include <chrono>
#include <functional>
#include <memory>

namespace tessaly::features::contacts {

// A callback scheduled by a ContactListScheduler; dropping it does not cancel it.
class ContactListScheduledTask {
public:
    virtual ~ContactListScheduledTask() = default;
    virtual void cancel() = 0;
};

// Runs a callback once after a delay on the event loop; the online-first
// lists re-sort through it, and tests put one they fire by hand in its place.
class ContactListScheduler {
public:
    virtual ~ContactListScheduler() = default;
    virtual std::unique_ptr<ContactListScheduledTask> schedule(std::chrono::milliseconds delay,
                                                               std::function<void()> callback) = 0;
};

// A one-shot timer of the event loop per task.
class TimerContactListScheduler : public ContactListScheduler {
public:
    std::unique_ptr<ContactListScheduledTask> schedule(std::chrono::milliseconds delay,
                                                       std::function<void()> callback) override;
};

extern const platform::Provider<platform::Computed<std::shared_ptr<ContactListScheduler>>>
    contactListSchedulerProvider;

} // namespace tessaly::features::contacts
