#pragma once

#include "core/matrix/guard_clock.h"
#include "platform/http/http_request.h"

#include <QCoroTask>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace tessaly::core {

class BackupSlotWaiter;

// Lets at most four key-backup downloads run at once; the others wait in
// line and give up after the queue deadline with HttpError (TimedOut)
// "Backup request queue deadline". A slot is given back exactly once: when
// its download ends in any way, or at the slot deadline if it never does.
class BackupRequestLimiter {
public:
    static constexpr int maxInFlight = 4;
    static constexpr std::chrono::milliseconds queueDeadline{30000};
    // Past the longest backup download time-out (120 s): only a download
    // that never ends loses its slot to it.
    static constexpr std::chrono::milliseconds slotDeadline{150000};
    using Dispatch = std::function<QCoro::Task<platform::http::HttpResponse>()>;

    explicit BackupRequestLimiter(std::shared_ptr<GuardClock> clock = GuardClock::system());
    BackupRequestLimiter(const BackupRequestLimiter&) = delete;
    BackupRequestLimiter& operator=(const BackupRequestLimiter&) = delete;

    QCoro::Task<platform::http::HttpResponse> send(Dispatch dispatch);

    int inFlight() const { return inFlight_; }
    int waiting() const { return static_cast<int>(queue_.size()); }

private:
    class Ticket;

    void release();

    std::shared_ptr<GuardClock> clock_;
    int inFlight_ = 0;
    std::deque<std::shared_ptr<BackupSlotWaiter>> queue_;
};

} // namespace tessaly::core
