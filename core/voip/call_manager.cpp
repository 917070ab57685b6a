/*
 * Drives a call from its start or arrival to its end by joining the signalling service, the media
 * service and the native bridge. Outgoing calls enter through startCall and incoming ones through
 * handleIncomingCall; signalling callbacks then move the call on, and updateState stores the state
 * and emits changed(). generation_ and callId_ together identify the present call, so callbacks
 * and resumed coroutines can tell that they belong to an older one. A new call must raise
 * generation_, set callId_ and then run bindMediaCallbacks, in that order.
 */
#include "core/voip/call_manager.h"

#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/voip/call_clock.h"
#include "core/voip/call_errors.h"
#include "core/voip/call_kit_service.h"
#include "core/voip/call_signal_channel.h"
#include "core/voip/matrix_voip_service.h"
#include "core/voip/webrtc_service.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QPointer>

namespace tessaly::core {

// The media service and the bridge are held by reference and must outlive the manager. Without a
// channel signalling_ stays null, which other methods test before they use it, and neither
// callbacks nor the application state hook are installed.
CallManager::CallManager(std::unique_ptr<CallSignalChannel> channel, WebRTCService& media, CallKitService& bridge,
                         std::shared_ptr<CallClock> clock)
    : media_(media), bridge_(bridge), clock_(std::move(clock))
{
    if (!channel)
        return;
    signalling_ = std::make_unique<MatrixVoIPService>(std::move(channel), media_, clock_);
    setupCallbacks();
    setupCallKitCallbacks();
    // The cast gives null in a program without a GUI application; reconciling then runs only once,
    // below.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        lifecycle_ = connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && !disposed_)
                spawn(bridge_.reconcileActiveCalls());
        });
    spawn(bridge_.reconcileActiveCalls());
}

CallManager::~CallManager()
{
    dispose();
}

bool CallManager::isCurrent(int generation, const std::optional<QString>& callId) const
{
    return !disposed_ && generation == generation_ && callId_ == callId;
}

bool CallManager::isOver() const
{
    return callState_ == VeskaCallState::idle || callState_ == VeskaCallState::ended ||
           callState_ == VeskaCallState::rejected;
}

// Asks the signalling service, whereas callId_ is the manager's own copy, kept to recognise late
// callbacks.
std::optional<QString> CallManager::currentCallId() const
{
    return signalling_ ? signalling_->currentCallId() : std::nullopt;
}

std::optional<QString> CallManager::inviteEventId() const
{
    return signalling_ ? signalling_->currentInviteEventId() : std::nullopt;
}

std::optional<QString> CallManager::activeCallId() const
{
    return disposed_ || isOver() ? std::nullopt : callId_;
}

bool CallManager::isMuted() const
{
    return !media_.audioEnabled();
}

bool CallManager::isCameraOff() const
{
    return !media_.videoEnabled();
}

bool CallManager::isSpeakerOn() const
{
    return media_.speakerOn();
}

bool CallManager::isScreenSharing() const
{
    return media_.isScreenSharing();
}

QCoro::Task<void> CallManager::initialize()
{
    if (disposed_ || initialized_)
        co_return;
    QPointer<CallManager> self(this);
    // A caller that arrives during a running initialization waits for the signal and then gets the
    // same error as the first caller, so media_.initialize() is not started twice at once.
    if (initializing_) {
        co_await qCoro(this, &CallManager::initializationFinished);
        if (self && initializationError_)
            std::rethrow_exception(initializationError_);
        co_return;
    }
    initializing_ = true;
    std::exception_ptr error;
    try {
        co_await media_.initialize();
    } catch (...) {
        // The error is also kept in a local because the manager may be gone after the wait, and
        // the first caller must still receive it.
        error = std::current_exception();
    }
    if (self) {
        initializing_ = false;
        // The flags are set before the signal, since waiting callers read initializationError_ as
        // soon as they resume.
        initialized_ = !error;
        initializationError_ = error;
        Q_EMIT initializationFinished();
    }
    if (error)
        std::rethrow_exception(error);
}

void CallManager::setupCallbacks()
{
    QPointer<CallManager> self(this);
    CallSignalCallbacks callbacks;
    callbacks.onIncomingCall = [self](QString roomId, QString callId, QString callerId, bool video) {
        if (self)
            self->handleIncomingCall(roomId, callId, callerId, video);
    };
    callbacks.onCallAnswered = [self](QString callId) {
        if (self)
            self->handleCallConnected(callId, true);
    };
    callbacks.onCallConnected = [self](QString callId) {
        if (self)
            self->handleCallConnected(callId, false);
    };
    // The generic second parameter lets one lambda serve all three callbacks, whatever else they
    // pass.
    const auto finished = [self](QString callId, const auto&) {
        if (self)
            self->handleCallFinished(callId);
    };
    callbacks.onCallHangup = finished;
    callbacks.onCallRejected = finished;
    callbacks.onCallEnded = finished;
    signalling_->setCallbacks(std::move(callbacks));
    bindMediaCallbacks();
}

void CallManager::bindMediaCallbacks()
{
    QPointer<CallManager> self(this);
    const int generation = generation_;
    const std::optional<QString> callId = callId_;
    // The captured pair filters out reports for older calls: a handler bound at generation 2 does
    // nothing once generation_ is 3. Binding before both fields are set would make it ignore the
    // new call as well.
    media_.onConnectionState = [self, generation, callId](plugins::PeerConnectionState state) {
        if (self && self->isCurrent(generation, callId))
            self->handleConnectionState(state);
    };
    const auto notify = [self](const plugins::MediaStreamPtr&) {
        if (self && !self->disposed_)
            Q_EMIT self->changed();
    };
    media_.onLocalStream = notify;
    media_.onRemoteStream = notify;
}

// Both ways into a new call run this first, so that the reset acts on the finished call and not on
// the fields of the new one.
void CallManager::flushEndedState()
{
    if (idleTimer_)
        resetToIdle();
}

// Without a profile the name and avatar stay as they are; startCall covers an unset name with the
// peer's user id.
void CallManager::resolvePeer()
{
    if (!signalling_ || !roomId_ || !remoteUserId_)
        return;
    const std::optional<CallPeerProfile> peer = signalling_->channel().memberProfile(*roomId_, *remoteUserId_);
    if (!peer)
        return;
    remoteDisplayName_ = peer->displayName.value_or(*remoteUserId_);
    remoteAvatarUrl_ = peer->avatarUrl;
}

QCoro::Task<void> CallManager::startVoiceCall(QString roomId, QString peerUserId)
{
    return startCall(std::move(roomId), std::move(peerUserId), false);
}

QCoro::Task<void> CallManager::startVideoCall(QString roomId, QString peerUserId)
{
    return startCall(std::move(roomId), std::move(peerUserId), true);
}

QCoro::Task<void> CallManager::startCall(QString roomId, QString peerUserId, bool video)
{
    flushEndedState();
    if (callState_ != VeskaCallState::idle)
        throw CallError(QStringLiteral("Already in a call"));
    const int before = generation_;
    QPointer<CallManager> self(this);
    co_await initialize();
    // A call can arrive during the wait: if generation_ went from 4 to 5, the start is dropped
    // without an error and the incoming call keeps its fields.
    if (!self || disposed_ || generation_ != before || callState_ != VeskaCallState::idle)
        co_return;
    roomId_ = roomId;
    remoteUserId_ = peerUserId;
    isVideoCall_ = video;
    if (!signalling_) {
        enterEnded();
        // Never a ringing page for a call that was not placed.
        throw CallError(QStringLiteral("Matrix client not initialized"));
    }
    resolvePeer();
    updateState(VeskaCallState::calling);
    const int generation = ++generation_;
    try {
        // A QCoro task starts running at once, up to its first suspension, so the call id can be
        // read before the task is awaited.
        QCoro::Task<void> placing =
            video ? signalling_->startVideoCall(roomId, peerUserId) : signalling_->startVoiceCall(roomId, peerUserId);
        // The signalling names the call before its first wait.
        callId_ = signalling_->currentCallId();
        nativeEnded_ = false;
        bindMediaCallbacks();
        if (callId_ && !callId_->isEmpty())
            spawn(bridge_.startOutgoingCall(*callId_, remoteAvatarUrl_.value_or(QString()),
                                            remoteDisplayName_.value_or(peerUserId), video, roomId));
        // A failure in placing the call is raised here, when the bridge may already have been told
        // of it, hence the endCall() below.
        co_await std::move(placing);
        if (!self)
            co_return;
        co_await media_.applyAudioRouting(video);
    } catch (...) {
        if (self) {
            debugConsole(QStringLiteral("❌ Call not placed: ") + callErrorText(std::current_exception()));
            // If another call has taken over, generation_ has moved on and ending here would cut
            // that call. The caller gets the exception either way.
            if (!disposed_ && generation_ == generation)
                endCall();
        }
        throw;
    }
    // callId_ is compared with itself, so this tests only disposal and generation. The state check
    // matters if the peer answers during the waits: a connected call must not fall back to
    // ringing.
    if (self && isCurrent(generation, callId_) && callState_ == VeskaCallState::calling)
        updateState(VeskaCallState::ringing);
}

void CallManager::handleIncomingCall(const QString& roomId, const QString& callId, const QString& callerId,
                                     bool video)
{
    if (disposed_)
        return;
    flushEndedState();
    ++generation_;
    callId_ = callId;
    nativeEnded_ = false;
    bindMediaCallbacks();
    roomId_ = roomId;
    remoteUserId_ = callerId;
    isVideoCall_ = video;
    resolvePeer();
    updateState(VeskaCallState::incoming);
}

QCoro::Task<void> CallManager::answerCall(bool withVideo)
{
    if (callState_ != VeskaCallState::incoming || !signalling_)
        throw CallError(QStringLiteral("No incoming call to answer"));
    const int generation = generation_;
    const std::optional<QString> callId = callId_;
    QPointer<CallManager> self(this);
    co_await initialize();
    // Of two answers waiting on the same initialization, the first to resume moves the state to
    // connecting and the second leaves here quietly.
    if (!self || !isCurrent(generation, callId) || callState_ != VeskaCallState::incoming)
        co_return;
    updateState(VeskaCallState::connecting);
    try {
        co_await signalling_->answerCall(withVideo);
    } catch (...) {
        if (self) {
            debugConsole(QStringLiteral("❌ Call not answered: ") + callErrorText(std::current_exception()));
            if (isCurrent(generation, callId))
                endCall();
        }
        throw;
    }
    // Routing runs outside the try block: its failure reaches the caller but leaves the answered
    // call up, while in startCall it ends the call.
    if (self)
        co_await media_.applyAudioRouting(withVideo);
}

// The state is not touched here; it changes when a finish callback reaches handleCallFinished.
void CallManager::rejectCall()
{
    if (signalling_)
        signalling_->rejectCall();
}

void CallManager::hangUp(const QString& reason)
{
    if (signalling_)
        signalling_->hangUp(reason);
    else
        endCall();
}

void CallManager::toggleMute()
{
    media_.toggleMute();
    Q_EMIT changed();
}

void CallManager::toggleCamera()
{
    media_.toggleVideo();
    Q_EMIT changed();
}

QCoro::Task<void> CallManager::toggleSpeaker()
{
    QPointer<CallManager> self(this);
    co_await media_.toggleSpeaker();
    // The manager may be destroyed during the wait, so the signal is sent only if it still exists.
    if (self)
        Q_EMIT changed();
}

QCoro::Task<void> CallManager::switchCamera()
{
    QPointer<CallManager> self(this);
    co_await media_.switchCamera();
    if (self)
        Q_EMIT changed();
}

QCoro::Task<void> CallManager::toggleScreenShare()
{
    QPointer<CallManager> self(this);
    if (media_.isScreenSharing())
        co_await media_.stopScreenShare();
    else
        co_await media_.startScreenShare();
    if (self)
        Q_EMIT changed();
}

// Runs for the answer and for the media connection, in either order. An unset callId_ matches no
// id, and isOver() keeps a late report from reviving a finished call.
void CallManager::handleCallConnected(const QString& callId, bool fromAnswer)
{
    if (disposed_ || callId_ != callId || isOver())
        return;
    // Only the first report sets the start: an answer at 1000 ms and a connection at 1800 ms leave
    // it at 1000.
    if (!connectedAt_)
        connectedAt_ = QDateTime::fromMSecsSinceEpoch(clock_->nowMs());
    updateState(VeskaCallState::connected);
    startDurationTimer();
    // The bridge hears of the established connection, not of the answer alone.
    if (!fromAnswer && signalling_)
        if (const std::optional<QString> id = signalling_->currentCallId())
            spawn(bridge_.reportCallConnected(*id));
}

void CallManager::handleCallFinished(const QString& callId)
{
    // A late hangup for an earlier call has a different id and must not end the present one.
    if (disposed_ || callId_ != callId)
        return;
    endCall();
}

void CallManager::updateState(VeskaCallState state)
{
    if (disposed_)
        return;
    // Stored before the signal so that listeners read the new state. Transitions are not checked
    // here; that is left to the callers.
    callState_ = state;
    Q_EMIT changed();
    debugConsole(QStringLiteral("📞 Call state: ") + stateName(state));
}

} // namespace tessaly::core
