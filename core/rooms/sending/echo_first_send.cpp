#include "core/rooms/sending/echo_first_send.h"

#include "core/rooms/sending/send_failure.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/timeline.h"

#include <QCoroSignal>
#include <algorithm>

namespace tessaly::core {
namespace {

void logStage(int stage, int attempt)
{
    debugConsole(QStringLiteral("send stage=") + QString::number(stage) + QStringLiteral(" attempt=")
                 + QString::number(attempt));
}

} // namespace

using platform::matrix::TimelineItem;

EchoFirstSend::EchoFirstSend(int attempt, platform::matrix::Timeline* timeline, std::string transactionId,
                             std::chrono::milliseconds expiry, Hooks hooks, QObject* parent)
    : QObject(parent), attempt_(attempt), timeline_(timeline), transactionId_(std::move(transactionId)),
      hooks_(std::move(hooks))
{
    logStage(1, attempt_);
    expiry_.setSingleShot(true);
    connect(&expiry_, &QTimer::timeout, this, [this] {
        if (settled_)
            return;
        logStage(3, attempt_);
        settle(std::nullopt, std::make_exception_ptr(MessageSendException::sendTimeout()));
    });
    expiry_.start(expiry);
    connect(timeline, &platform::matrix::Timeline::changed, this, &EchoFirstSend::onTimelineChanged);
    connect(timeline, &QObject::destroyed, this, &EchoFirstSend::onTimelineGone);
    // The echo went into the timeline before this send was created.
    QMetaObject::invokeMethod(this, &EchoFirstSend::onTimelineChanged, Qt::QueuedConnection);
}

QCoro::Task<std::string> EchoFirstSend::result()
{
    // The caller holds this send until it has the answer.
    if (!settled_)
        co_await qCoro(this, &EchoFirstSend::settled);
    if (failure_)
        std::rethrow_exception(failure_);
    if (!eventId_ || eventId_->empty())
        throw MessageSendException::returnedNull();
    co_return *eventId_;
}

void EchoFirstSend::abort()
{
    expiry_.stop();
    if (settled_)
        return;
    logStage(3, attempt_);
    settle(std::nullopt, std::make_exception_ptr(MessageSendException::sendTimeout()));
}

void EchoFirstSend::onTimelineGone()
{
    if (released_)
        return;
    released_ = true;
    abort();
    emit released();
}

void EchoFirstSend::onTimelineChanged()
{
    if (released_ || !timeline_)
        return;
    const auto& items = timeline_->items();
    const auto it = std::find_if(items.begin(), items.end(), [this](const TimelineItem& item) {
        return item.event.transactionId == transactionId_;
    });
    const bool current = hooks_.isCurrent();
    if (it != items.end() && !echoSeen_ && current && !settled_) {
        echoSeen_ = true;
        hooks_.emitTimeline();
        if (hooks_.onEcho)
            hooks_.onEcho();
    }
    // A timeline reloaded without the echo can no longer say how the send ended.
    const bool answered = it == items.end() || it->status != TimelineItem::Status::Sending;
    if (!answered)
        return;
    const bool failed = it != items.end() && it->status == TimelineItem::Status::Failed;
    logStage(failed ? 4 : 2, attempt_);
    released_ = true;
    if (current)
        hooks_.emitTimeline();
    if (failed)
        settle(std::nullopt, std::make_exception_ptr(sendFailure(it->failure)));
    else
        settle(it == items.end() ? std::nullopt : std::optional(it->event.eventId), nullptr);
    emit released();
}

void EchoFirstSend::settle(std::optional<std::string> eventId, std::exception_ptr failure)
{
    if (settled_)
        return;
    settled_ = true;
    expiry_.stop();
    eventId_ = std::move(eventId);
    failure_ = std::move(failure);
    emit settled();
}

} // namespace tessaly::core
