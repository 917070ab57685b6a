/*
 * Carries a call from the native call screen and the peer connection through reconnecting and
 * ending back to idle. Requests from the bridge are checked against the current call id and state
 * before they are acted on. An interrupted connection books two timers, one for an ICE restart and
 * one for giving up, and a recovery drops both. Ending keeps the call's data for a moment, then
 * clears it. The recovery and idle timers take along a QPointer, the generation and the call id,
 * and check them before they touch the manager.
 */
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/voip/call_clock.h"
#include "core/voip/call_kit_service.h"
#include "core/voip/call_manager.h"
#include "core/voip/matrix_voip_service.h"
#include "core/voip/webrtc_service.h"

#include <QPointer>

namespace tessaly::core {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kIdleDelay = 1500ms;
// Counted from the interruption, like the give-up delay: a restart at 3 s leaves 17 s to reconnect
// before the call is given up at 20 s.
constexpr std::chrono::milliseconds kRestartDelay = 3s;
constexpr std::chrono::milliseconds kGiveUpDelay = 20s;
constexpr std::chrono::milliseconds kTick = 1s;

} // namespace

// The bridge's handlers are these types, so that a manager can tell its own
// registrations from a newer manager's.
struct CallManager::BridgeCallback {
    QPointer<CallManager> manager;
    void (CallManager::*handle)(const QString&);
    void operator()(const QString& callId) const
    {
        if (manager)
            (manager->*handle)(callId);
    }
};

struct CallManager::BridgeAnswer {
    QPointer<CallManager> manager;
    void operator()(const QString& callId, const QVariantMap&) const
    {
        if (manager)
            manager->bridgeAnswer(callId);
    }
};

struct CallManager::BridgeActiveCall {
    QPointer<CallManager> manager;
    std::optional<QString> operator()() const { return manager ? manager->activeCallId() : std::nullopt; }
};

void CallManager::setupCallKitCallbacks()
{
    bridge_.onAnswer = BridgeAnswer{this};
    bridge_.onDecline = BridgeCallback{this, &CallManager::bridgeDecline};
    bridge_.onEnd = BridgeCallback{this, &CallManager::bridgeEnd};
    bridge_.onTimeout = BridgeCallback{this, &CallManager::bridgeTimeout};
    bridge_.activeCallIdProvider = BridgeActiveCall{this};
}

void CallManager::teardownCallKitCallbacks()
{
    // std::function::target yields a pointer just when the stored handler has exactly the type
    // asked for. The manager is compared as well, so callbacks that a newer manager has installed
    // stay in place.
    const auto mine = [this](auto& callback, auto type) {
        using Handler = typename decltype(type)::type;
        if (const Handler* handler = callback.template target<Handler>(); handler && handler->manager == this)
            callback = nullptr;
    };
    mine(bridge_.onAnswer, std::type_identity<BridgeAnswer>());
    mine(bridge_.onDecline, std::type_identity<BridgeCallback>());
    mine(bridge_.onEnd, std::type_identity<BridgeCallback>());
    mine(bridge_.onTimeout, std::type_identity<BridgeCallback>());
    mine(bridge_.activeCallIdProvider, std::type_identity<BridgeActiveCall>());
}

void CallManager::bridgeAnswer(const QString& callId)
{
    if (disposed_ || callId_ != callId || callState_ != VeskaCallState::incoming)
        return;
    // The lambda captures nothing and takes its values as parameters: these are copied into the
    // coroutine frame, while captures would go with the temporary lambda at the first suspension.
    spawn([](QPointer<CallManager> self, bool video) -> QCoro::Task<void> {
        try {
            if (self)
                co_await self->answerCall(video);
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ Native answer failed: ") + QString::fromUtf8(error.what()));
        }
    }(this, isVideoCall_));
}

void CallManager::bridgeDecline(const QString& callId)
{
    if (!disposed_ && callId_ == callId && callState_ == VeskaCallState::incoming)
        rejectCall();
}

void CallManager::bridgeEnd(const QString& callId)
{
    if (!disposed_ && callId_ == callId && callState_ != VeskaCallState::idle)
        hangUp();
}

void CallManager::bridgeTimeout(const QString& callId)
{
    if (!disposed_ && callId_ == callId && !isOver() && signalling_)
        signalling_->hangUp(QStringLiteral("invite_timeout"));
}

void CallManager::handleConnectionState(plugins::PeerConnectionState state)
{
    if (state == plugins::PeerConnectionState::connected)
        handleConnectionRecovered();
    else if (state == plugins::PeerConnectionState::disconnected || state == plugins::PeerConnectionState::failed)
        handleConnectionInterrupted();
}

void CallManager::cancelRecovery()
{
    restartTimer_.reset();
    giveUpTimer_.reset();
    iceRestartInProgress_ = false;
}

void CallManager::handleConnectionRecovered()
{
    if (disposed_ || isOver() || !callId_)
        return;
    cancelRecovery();
    // A connected report during a connected call only clears the recovery; state and tick are left
    // alone.
    if (callState_ != VeskaCallState::connected) {
        updateState(VeskaCallState::connected);
        startDurationTimer();
    }
}

void CallManager::handleConnectionInterrupted()
{
    if (isOver())
        return;
    if (callState_ != VeskaCallState::reconnecting)
        updateState(VeskaCallState::reconnecting);
    QPointer<CallManager> self(this);
    const int generation = generation_;
    const std::optional<QString> callId = callId_;
    // A held handle means the timer is already booked, so a disconnected report at 0 s followed by
    // failed at 2 s still restarts at 3 s and gives up at 20 s.
    if (!restartTimer_)
        restartTimer_ = clock_->schedule(kRestartDelay, [self, generation, callId] {
            if (!self || !self->isCurrent(generation, callId))
                return;
            // Frees the slot for a later interruption, while the give-up deadline stays where it
            // was.
            self->restartTimer_.reset();
            if (self->callState_ == VeskaCallState::reconnecting && !self->iceRestartInProgress_)
                spawn(self->performIceRestart());
        });
    if (!giveUpTimer_)
        giveUpTimer_ = clock_->schedule(kGiveUpDelay, [self, generation, callId] {
            if (self && self->isCurrent(generation, callId))
                self->giveUp();
        });
}

QCoro::Task<void> CallManager::performIceRestart()
{
    // Stays set after the offer has gone out; cancelRecovery clears it, so the timer starts no
    // second restart within the same interruption.
    iceRestartInProgress_ = true;
    const int generation = generation_;
    const std::optional<QString> callId = callId_;
    QPointer<CallManager> self(this);
    try {
        const std::optional<plugins::SessionDescription> offer = co_await media_.restartIce();
        // The wait may outlast the manager, the call or the interruption. self is tested first, as
        // the other checks read members.
        if (!self || !isCurrent(generation, callId) || callState_ != VeskaCallState::reconnecting)
            co_return;
        // Without an offer the give-up timer decides.
        if (!offer || !signalling_)
            co_return;
        co_await signalling_->sendNegotiate(*offer);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ ICE restart failed: ") + QString::fromUtf8(error.what()));
    }
}

void CallManager::giveUp()
{
    giveUpTimer_.reset();
    if (callState_ == VeskaCallState::connected || isOver())
        return;
    if (signalling_)
        signalling_->hangUp(QStringLiteral("ice_failed"));
    else
        endCall();
}

void CallManager::endCall()
{
    if (callState_ == VeskaCallState::idle || callState_ == VeskaCallState::ended)
        return;
    enterEnded();
}

// callId_ stays set until resetToIdle: endNative needs it now, and the idle timer compares it
// later.
void CallManager::enterEnded()
{
    tickTimer_.reset();
    cancelRecovery();
    endNative();
    updateState(VeskaCallState::ended);
    QPointer<CallManager> self(this);
    const int generation = generation_;
    const std::optional<QString> callId = callId_;
    idleTimer_ = clock_->schedule(kIdleDelay, [self, generation, callId] {
        if (self && self->isCurrent(generation, callId))
            self->resetToIdle();
    });
}

void CallManager::endNative()
{
    if (nativeEnded_ || !callId_)
        return;
    // Set before the bridge is called, so enterEnded followed by dispose ends the native call
    // once.
    nativeEnded_ = true;
    spawn(bridge_.endCall(*callId_));
}

void CallManager::resetToIdle()
{
    idleTimer_.reset();
    cancelRecovery();
    // Cleared before the state changes, so whoever reacts to idle finds no data of the old call.
    callId_.reset();
    roomId_.reset();
    remoteUserId_.reset();
    remoteDisplayName_.reset();
    remoteAvatarUrl_.reset();
    connectedAt_.reset();
    isVideoCall_ = false;
    updateState(VeskaCallState::idle);
}

void CallManager::startDurationTimer()
{
    // Kept across a reconnect: connected at 10000 ms, lost, and back at 40000 ms, the start stays
    // 10000.
    if (!connectedAt_)
        connectedAt_ = QDateTime::fromMSecsSinceEpoch(clock_->nowMs());
    scheduleTick();
}

void CallManager::scheduleTick()
{
    QPointer<CallManager> self(this);
    tickTimer_ = clock_->schedule(kTick, [self] {
        if (!self || self->disposed_)
            return;
        // Booked before the signal: a slot that ends the call then resets this new handle, whereas
        // booking afterwards would set the tick going again.
        self->scheduleTick();
        if (self->connectedAt_)
            Q_EMIT self->changed();
    });
}

void CallManager::dispose()
{
    if (disposed_)
        return;
    endNative();
    disposed_ = true;
    ++generation_;
    if (signalling_) {
        disconnect(lifecycle_);
        teardownCallKitCallbacks();
    }
    tickTimer_.reset();
    idleTimer_.reset();
    restartTimer_.reset();
    giveUpTimer_.reset();
    // The signalling drops its callbacks before it ends its call, so that end is not reported back
    // through them.
    if (signalling_)
        signalling_->dispose();
    spawn([](WebRTCService& media) -> QCoro::Task<void> {
        try {
            co_await media.dispose();
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("Media dispose unavailable: ") + QString::fromUtf8(error.what()));
        }
    }(media_));
}

} // namespace tessaly::core
