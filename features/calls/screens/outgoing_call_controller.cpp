/*
 * Places a call and follows it to its connection or end. The state in shown_ is the page's own: it
 * starts as calling, becomes ringing once the start succeeds, and takes ended or rejected from the
 * call state or the no-answer timer. Cancelling and connecting both set the closed flag, which
 * place() rechecks after its wait, so a page that has left gets no failure signal and no timer.
 */
#include "outgoing_call_controller.h"

#include "core/l10n/app_localizations.h"
#include "core/services/guarded_zone.h"
#include "core/voip/call_clock.h"
#include "core/voip/call_error_handler.h"
#include "core/voip/call_errors.h"
#include "core/voip/call_manager.h"
#include "platform/state/view_providers.h"

#include <QPointer>

namespace tessaly::features::calls {

using namespace std::chrono_literals;
using core::VeskaCallState;

OutgoingCallController::OutgoingCallController(QObject* parent)
    : OutgoingCallController(*platform::viewProviders(), parent)
{
}

OutgoingCallController::OutgoingCallController(platform::ProviderContainer& providers, QObject* parent)
    : CallPageController(providers, parent)
{
}

OutgoingCallController::~OutgoingCallController() = default;

QString OutgoingCallController::shownState() const
{
    return core::stateName(shown_);
}

QString OutgoingCallController::stateLabel() const
{
    return core::localizedText(shown_, *core::lookupL10n(languageCode_));
}

bool OutgoingCallController::canCancel() const
{
    return shown_ == VeskaCallState::calling || shown_ == VeskaCallState::ringing;
}

void OutgoingCallController::start()
{
    if (started_)
        return;
    started_ = true;
    // After the page is on its navigator, so that a start failing at once can close it.
    QMetaObject::invokeMethod(this, [this] { core::spawn(place()); }, Qt::QueuedConnection);
}

QCoro::Task<void> OutgoingCallController::place()
{
    QPointer<OutgoingCallController> self(this);
    const std::shared_ptr<core::CallManager> manager = this->manager();
    std::exception_ptr failure;
    try {
        if (isVideo_)
            co_await manager->startVideoCall(roomId_, calleeUserId_);
        else
            co_await manager->startVoiceCall(roomId_, calleeUserId_);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || closed())
        co_return;
    if (failure) {
        const QString error = core::callErrorText(failure);
        // Voice is offered when the camera alone was refused; a refused microphone would stop a
        // voice call too.
        const bool offerVoice = isVideo_ && core::CallErrorHandler::isCameraPermissionError(error)
                                && !core::CallErrorHandler::isMicrophonePermissionError(error);
        // Sent ahead of the close, so the reason arrives before the page is asked to go.
        Q_EMIT startFailed(core::CallErrorHandler::formatError(error), offerVoice);
        requestClose();
        co_return;
    }
    // An end reported while the start was under way stays shown.
    if (shown_ != VeskaCallState::calling)
        co_return;
    show(VeskaCallState::ringing);
    // The 30 s run from the successful start, not from the tap. The check inside spares a call
    // that has ended or connected meanwhile.
    noAnswer_ = clock().schedule(30s, [this] {
        if (shown_ == VeskaCallState::ringing && !closed())
            handleNoAnswer();
    });
}

void OutgoingCallController::cancel()
{
    manager()->hangUp();
    requestClose();
}

void OutgoingCallController::stateChanged(VeskaCallState state)
{
    if (state == VeskaCallState::connected) {
        // Set first, so later states are dropped and no close is requested from a page giving way.
        markGone();
        noAnswer_.reset();
        Q_EMIT connected();
    } else if (state == VeskaCallState::ended || state == VeskaCallState::rejected) {
        show(state);
        closeAfterEnd();
    }
}

void OutgoingCallController::show(VeskaCallState state)
{
    if (shown_ == state)
        return;
    shown_ = state;
    Q_EMIT shownStateChanged();
}

void OutgoingCallController::handleNoAnswer()
{
    manager()->hangUp(QStringLiteral("invite_timeout"));
    // The hang-up may already have reported the end through stateChanged; show() and
    // closeAfterEnd() then do nothing more.
    show(VeskaCallState::ended);
    closeAfterEnd();
}

void OutgoingCallController::closeAfterEnd()
{
    // The first end sets the time: ended at 0 s and rejected at 1 s still closes at 2 s.
    if (closing_)
        return;
    closing_ = true;
    closeTimer_ = clock().schedule(2s, [this] { requestClose(); });
}

} // namespace tessaly::features::calls
