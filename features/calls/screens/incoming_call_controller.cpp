/*
 * Carries out the user's choice on an incoming call. Accepting runs as a coroutine that may
 * outlive the page and ends in accepted() or an error snackbar; declining rejects the call and
 * asks for the close. The closed flag keeps the ways out apart: the answer, a decline and an end
 * reported by the call state each check or set it.
 */
#include "incoming_call_controller.h"

#include "call_reminder.h"
#include "core/rooms/matrix_room_service.h"
#include "core/services/guarded_zone.h"
#include "core/voip/call_clock.h"
#include "core/voip/call_error_handler.h"
#include "core/voip/call_errors.h"
#include "core/voip/call_manager.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/snack_bar.h"

#include <QPointer>
#include <QUrl>

namespace tessaly::features::calls {

using namespace std::chrono_literals;
using core::VeskaCallState;

IncomingCallController::IncomingCallController(QObject* parent)
    : IncomingCallController(*platform::viewProviders(), parent)
{
}

IncomingCallController::IncomingCallController(platform::ProviderContainer& providers, QObject* parent)
    : CallPageController(providers, parent)
{
}

IncomingCallController::~IncomingCallController() = default;

void IncomingCallController::accept(QQuickItem* snackBarContext)
{
    if (answering_ || closed())
        return;
    // Blocks a second tap while the first answer is pending; a failed answer lifts it again.
    answering_ = true;
    core::spawn(answer(snackBarContext));
}

QCoro::Task<void> IncomingCallController::answer(QPointer<QQuickItem> snackBarContext)
{
    // The page may be deleted during the wait, so it is reached through self afterwards; the local
    // shared_ptr keeps the manager alive until the answer returns.
    QPointer<IncomingCallController> self(this);
    const std::shared_ptr<core::CallManager> manager = this->manager();
    std::exception_ptr failure;
    try {
        co_await manager->answerCall(isVideo_);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (snackBarContext)
            widgets::SnackBar().show(snackBarContext,
                                     core::CallErrorHandler::formatError(core::callErrorText(failure)));
        if (self)
            answering_ = false;
        co_return;
    }
    if (!self || closed())
        co_return;
    // Marked gone without closeRequested, so a later end of the call cannot close a page already
    // being replaced.
    markGone();
    Q_EMIT accepted();
}

void IncomingCallController::reject()
{
    try {
        manager()->rejectCall();
    } catch (const std::exception&) {
        // Declining never fails the page.
    }
}

void IncomingCallController::decline()
{
    reject();
    requestClose();
}

QString IncomingCallController::declineForMessage()
{
    decline();
    // The room id !a:b, for example, gives /chat/%21a%3Ab.
    return roomId_.isEmpty() ? QString()
                             : QStringLiteral("/chat/") + QString::fromLatin1(QUrl::toPercentEncoding(roomId_));
}

namespace {

constexpr auto kRemindAfter = 15min;

// Runs on after the page has gone.
QCoro::Task<void> remindAndTell(DeclinedCall call, QDateTime at, QPointer<QQuickItem> context)
{
    const ReminderOutcome outcome = co_await remindOfDeclinedCall(core::MatrixRoomService::existing(), call, at);
    if (context)
        widgets::SnackBar().showTone(context, outcome.text, 4000,
                                     outcome.failed ? QStringLiteral("error") : QStringLiteral("success"));
}

} // namespace

void IncomingCallController::remindLater(QQuickItem* snackBarContext)
{
    if (closed())
        return;
    // Read before declining: the decline forgets the call.
    DeclinedCall call{roomId_, manager()->inviteEventId(), callerUserId_, callerName_, isVideo_};
    // Taken from the page clock: at 10:00 the reminder falls at 10:15.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(clock().nowMs()) + kRemindAfter;
    reject();
    requestClose();
    // What the coroutine needs is passed by value, since the page may be gone before the reminder
    // is stored.
    core::spawn(remindAndTell(std::move(call), at, snackBarContext));
}

void IncomingCallController::stateChanged(VeskaCallState state)
{
    if (isCallOver(state))
        requestClose();
}

} // namespace tessaly::features::calls
