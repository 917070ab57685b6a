/*
 * Keeps one incoming verification active while others wait in arrival order. enqueue only adds to
 * the waiting list; an entry becomes active when activateNext is called. A full list turns a new
 * request away and starts its cancel without waiting for the result.
 */
#include "features/security/providers/incoming_verification_queue.h"

#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"


namespace tessaly::features::security {
namespace {

QCoro::Task<void> cancelOverflowingRequest(QPointer<platform::matrix::KeyVerification> request)
{
    try {
        if (request)
            co_await request->cancelWithCode("m.timeout");
    } catch (const std::exception&) {
        core::AppLogService::warn(QStringLiteral("Không gửi được cancel m.timeout cho request vượt hàng đợi: ") +
                                      core::errorTypeName(std::current_exception()),
                                  QStringLiteral("VERIFY"));
    }
}

} // namespace

bool IncomingVerificationQueue::isSame(const QueuedVerification* a, const platform::matrix::KeyVerification* b)
{
    if (!a || !a->request || !b)
        return false;
    if (a->request == b)
        return true;
    // Two objects may carry the same request id. An empty id proves nothing, so such objects match
    // by address alone.
    return !a->request->id().empty() && a->request->id() == b->id();
}

EnqueueResult IncomingVerificationQueue::enqueue(QueuedVerification entry)
{
    const platform::matrix::KeyVerification* request = entry.request;
    if (isSame(active_ ? &*active_ : nullptr, request))
        return EnqueueResult::duplicate;
    for (const QueuedVerification& waiting : pending_) {
        if (isSame(&waiting, request))
            return EnqueueResult::duplicate;
    }
    // The duplicate tests come first: with three waiting, a repeat of one of them returns
    // duplicate and is not cancelled, as that would hit a request still in the list.
    if (pending_.size() >= maxPending) {
        core::spawn(cancelOverflowingRequest(entry.request));
        return EnqueueResult::overflow;
    }
    pending_.push_back(std::move(entry));
    return EnqueueResult::queued;
}

void IncomingVerificationQueue::requeueFront()
{
    if (!active_)
        return;
    pending_.push_front(std::move(*active_));
    // A moved-from optional still holds a value, so without the reset activateNext would keep the
    // emptied entry active.
    active_.reset();
}

int IncomingVerificationQueue::clearPending()
{
    const int removed = static_cast<int>(pending_.size());
    pending_.clear();
    return removed;
}

const QueuedVerification* IncomingVerificationQueue::activateNext()
{
    if (!active_ && !pending_.empty()) {
        active_ = std::move(pending_.front());
        pending_.pop_front();
    }
    // The pointer refers to active_ itself and must not be used after clearActive or requeueFront.
    return active_ ? &*active_ : nullptr;
}

} // namespace tessaly::features::security
