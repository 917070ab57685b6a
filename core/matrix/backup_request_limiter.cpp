/*
 * Runs downloads through a fixed number of slots with a first-come line behind them. Each send()
 * holds a Ticket in its coroutine frame, which takes a free slot or queues with a deadline, and
 * the Ticket's destructor gives back whatever it still holds, even when the dispatch throws.
 * Tickets keep a reference to the limiter, so it must outlive them.
 */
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
        // Set before the signal, since the waiting coroutine may resume during the emit and reads
        // this flag to tell a slot from a time-out.
        granted = true;
        Q_EMIT settled();
    }

    void giveUp() { Q_EMIT settled(); }

Q_SIGNALS:
    void settled();
};

// One caller's claim: a slot at once, or a place in the line that turns
// into a slot or runs out. A slot is given back once, by whichever comes
// first: the end of the download or the slot deadline.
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
        // A waiter that was just granted has left the queue, so leaveQueue() returns false and a
        // late deadline does not disturb it.
        deadline_ = limiter_.clock_->schedule(queueDeadline, [this] {
            if (leaveQueue())
                waiter_->giveUp();
        });
    }

    ~Ticket()
    {
        if (holdsSlot())
            release();
        else
            leaveQueue();
    }

    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

    bool holdsSlot() const { return holdsAtOnce_ || waiter_->granted; }
    BackupSlotWaiter* waiter() const { return waiter_.get(); }

    // The download starts now; from here on the slot deadline runs.
    void startDownload()
    {
        // Replacing the handle drops the queue deadline. When the slot deadline fires, only the
        // slot is freed; the download itself is not stopped.
        deadline_ = limiter_.clock_->schedule(slotDeadline, [this] { release(); });
    }

private:
    bool leaveQueue()
    {
        auto& queue = limiter_.queue_;
        const auto found = std::find(queue.begin(), queue.end(), waiter_);
        if (found == queue.end())
            return false;
        queue.erase(found);
        return true;
    }

    void release()
    {
        // The deadline and the destructor can both get here; a second pass would free a slot that
        // now belongs to another caller.
        if (std::exchange(released_, true))
            return;
        limiter_.release();
    }

    BackupRequestLimiter& limiter_;
    bool holdsAtOnce_ = false;
    bool released_ = false;
    std::shared_ptr<BackupSlotWaiter> waiter_;
    std::shared_ptr<void> deadline_;
};

BackupRequestLimiter::BackupRequestLimiter(std::shared_ptr<GuardClock> clock) : clock_(std::move(clock)) { }

QCoro::Task<HttpResponse> BackupRequestLimiter::send(Dispatch dispatch)
{
    Ticket ticket(*this);
    if (!ticket.holdsSlot()) {
        co_await qCoro(ticket.waiter(), &BackupSlotWaiter::settled);
        if (!ticket.holdsSlot())
            throw HttpError(HttpError::Kind::TimedOut, "Backup request queue deadline");
    }
    ticket.startDownload();
    co_return co_await dispatch();
}

void BackupRequestLimiter::release()
{
    if (queue_.empty()) {
        --inFlight_;
        return;
    }
    // The slot passes straight on, so the count stays at 4 and a newcomer cannot overtake the
    // line. The waiter is popped before the grant because the grant may resume code that uses the
    // limiter again.
    const std::shared_ptr<BackupSlotWaiter> next = queue_.front();
    queue_.pop_front();
    next->grant();
}

} // namespace tessaly::core

#include "backup_request_limiter.moc"
