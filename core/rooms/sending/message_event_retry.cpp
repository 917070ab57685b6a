#include "core/rooms/sending/message_event_retry.h"

#include "platform/matrix/timeline.h"

#include <QCoroFuture>
#include <QPromise>
#include <algorithm>
#include <stdexcept>

namespace tessaly::core {
using platform::matrix::TimelineItem;

bool MessageEventRetry::isRetryable(const platform::matrix::Timeline& timeline, const std::string& transactionId)
{
    const auto& items = timeline.items();
    return !transactionId.empty() && std::any_of(items.begin(), items.end(), [&](const TimelineItem& item) {
        return item.status == TimelineItem::Status::Failed && item.event.transactionId == transactionId;
    });
}

QCoro::Task<QString> MessageEventRetry::send(platform::matrix::Timeline& timeline, std::string transactionId,
                                             IsCurrent current, Track track)
{
    if (!current())
        throw std::logic_error("STALE_SESSION");
    const QPair<QString, QString> key{QString::fromStdString(timeline.roomId()), QString::fromStdString(transactionId)};
    if (const auto running = inFlight_.constFind(key); running != inFlight_.constEnd()) {
        QFuture<QString> shared = *running;
        co_return co_await shared;
    }
    if (!isRetryable(timeline, transactionId))
        throw std::logic_error("EVENT_NOT_RETRYABLE");
    QPromise<QString> promise;
    QFuture<QString> future = promise.future();
    promise.start();
    inFlight_.insert(key, future);
    try {
        QString eventId = co_await resend(timeline, std::move(transactionId), std::move(current), std::move(track));
        promise.addResult(eventId);
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
    inFlight_.remove(key);
    co_return co_await future;
}

QCoro::Task<QString> MessageEventRetry::resend(platform::matrix::Timeline& timeline, std::string transactionId,
                                               IsCurrent current, Track track)
{
    if (!current() || !isRetryable(timeline, transactionId))
        throw std::logic_error("STALE_OR_NOT_FAILED");
    // The same transaction id: the server answers a repeat with the first event.
    timeline.retry(transactionId);
    co_return co_await track();
}

} // namespace tessaly::core
