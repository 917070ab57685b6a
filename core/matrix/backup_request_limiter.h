#pragma once

#include "platform/http/http_request.h"

#include <QCoroTask>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace tessaly::core {

class BackupSlotWaiter;

// Lets at most four key-backup downloads run at once; the others wait in
// line and give up after the deadline with HttpError (TimedOut) "Backup
// request queue deadline". A slot is given back exactly once, however the
// download ends.
class BackupRequestLimiter {
public:
    static constexpr int maxInFlight = 4;
    static constexpr std::chrono::milliseconds defaultDeadline{30000};
    using Dispatch = std::function<QCoro::Task<platform::http::HttpResponse>()>;

    explicit BackupRequestLimiter(std::chrono::milliseconds deadline = defaultDeadline);
    BackupRequestLimiter(const BackupRequestLimiter&) = delete;
    BackupRequestLimiter& operator=(const BackupRequestLimiter&) = delete;

    QCoro::Task<platform::http::HttpResponse> send(Dispatch dispatch);

    int inFlight() const { return inFlight_; }
    int waiting() const { return static_cast<int>(queue_.size()); }

private:
    class Ticket;

    void release();

    std::chrono::milliseconds deadline_;
    int inFlight_ = 0;
    std::deque<std::shared_ptr<BackupSlotWaiter>> queue_;
};

} // namespace tessaly::core
