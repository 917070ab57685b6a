#include "core/matrix/backup_request_limiter.h"

#include "platform/http/http_error.h"

#include <QCoroSignal>
#include <QObject>
#include <algorithm>

namespace tessaly::core {

using platform::http::HttpError;
using platform::http::HttpResponse;

class BackupSlotWaiter : public QObject {
    Q_OBJECT
public:
    bool granted = false;

    void grant()
    {
        granted = true;
        Q_EMIT slotGranted();
    }

Q_SIGNALS:
    void slotGranted();
};

// One caller's claim: a slot at once, or a place in the line that turns
// into a slot. Whatever it holds when it goes is given back.
class BackupRequestLimiter::Ticket {
public:
    explicit Ticket(BackupRequestLimiter& limiter) : limiter_(limiter)
    {
        if (limiter_.inFlight_ < maxInFlight) {
            ++limiter_.inFlight_;
            holdsAtOnce_ = true;
            return;
        }
        waiter_ = std::make_shared<BackupSlotWaiter>();
        limiter_.queue_.push_back(waiter_);
    }

    ~Ticket()
    {
        if (holdsSlot()) {
            limiter_.release();
            return;
        }
        auto& queue = limiter_.queue_;
        queue.erase(std::remove(queue.begin(), queue.end(), waiter_), queue.end());
    }

    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

    bool holdsSlot() const { return holdsAtOnce_ || waiter_->granted; }
    BackupSlotWaiter* waiter() const { return waiter_.get(); }

private:
    BackupRequestLimiter& limiter_;
    bool holdsAtOnce_ = false;
    std::shared_ptr<BackupSlotWaiter> waiter_;
};

BackupRequestLimiter::BackupRequestLimiter(std::chrono::milliseconds deadline) : deadline_(deadline) { }

QCoro::Task<HttpResponse> BackupRequestLimiter::send(Dispatch dispatch)
{
    const Ticket ticket(*this);
    if (!ticket.holdsSlot()) {
        co_await qCoro(ticket.waiter(), &BackupSlotWaiter::slotGranted, deadline_);
        // The grant decides, not the wake-up: both may come in one turn.
        if (!ticket.holdsSlot())
            throw HttpError(HttpError::Kind::TimedOut, "Backup request queue deadline");
    }
    co_return co_await dispatch();
}

void BackupRequestLimiter::release()
{
    if (queue_.empty()) {
        --inFlight_;
        return;
    }
    const std::shared_ptr<BackupSlotWaiter> next = queue_.front();
    queue_.pop_front();
    next->grant();
}

} // namespace tessaly::core

#include "backup_request_limiter.moc"
