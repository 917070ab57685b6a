#pragma once

#include "core/voip/veska_call_state.h"
#include "platform/plugins/webrtc_peer_connection.h"

#include <QCoroTask>
#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <memory>
#include <optional>

namespace tessaly::core {

class CallClock;
class CallKitService;
class CallSignalChannel;
class MatrixVoIPService;
class WebRTCService;

// The call state machine of one Matrix session: one call at a time, the
// peer shown on the call screens and the timers around a call. Every step
// that waits re-checks on resumption that its call is still current (same
// generation and call id, not disposed) and otherwise does nothing.
class CallManager : public QObject {
    Q_OBJECT
public:
    // Without a channel the session has no client: nothing is signalled and
    // every start fails.
    CallManager(std::unique_ptr<CallSignalChannel> channel, WebRTCService& media, CallKitService& bridge,
                std::shared_ptr<CallClock> clock);
    ~CallManager() override;

    // Memoised; a failure is raised and the next call tries again.
    QCoro::Task<void> initialize();
    // Complete once the invite is sent and the state is ringing.
    QCoro::Task<void> startVoiceCall(QString roomId, QString peerUserId);
    QCoro::Task<void> startVideoCall(QString roomId, QString peerUserId);
    // Complete once the answer is sent.
    QCoro::Task<void> answerCall(bool withVideo);
    void rejectCall();
    // "invite_timeout" for a call nobody answered, so both histories tell it.
    void hangUp(const QString& reason = QStringLiteral("user_hangup"));
    void toggleMute();
    void toggleCamera();
    QCoro::Task<void> toggleSpeaker();
    QCoro::Task<void> switchCamera();
    QCoro::Task<void> toggleScreenShare();
    // Ends a call locally without telling the peer; later callbacks and timers do nothing.
    void dispose();

    VeskaCallState callState() const { return callState_; }
    const std::optional<QString>& roomId() const { return roomId_; }
    const std::optional<QString>& remoteUserId() const { return remoteUserId_; }
    const std::optional<QString>& remoteDisplayName() const { return remoteDisplayName_; }
    const std::optional<QString>& remoteAvatarUrl() const { return remoteAvatarUrl_; }
    bool isVideoCall() const { return isVideoCall_; }
    const std::optional<QDateTime>& connectedAt() const { return connectedAt_; }
    std::optional<QString> currentCallId() const;
    std::optional<QString> inviteEventId() const;
    bool isMuted() const;
    bool isCameraOff() const;
    bool isSpeakerOn() const;
    bool isScreenSharing() const;
    bool isDisposed() const { return disposed_; }
    MatrixVoIPService* signalling() const { return signalling_.get(); }
    // The id of a call that is neither idle nor over; the bridge asks for it.
    std::optional<QString> activeCallId() const;

Q_SIGNALS:
    void changed();
    void initializationFinished();

private:
    struct BridgeCallback;
    struct BridgeAnswer;
    struct BridgeActiveCall;

    QCoro::Task<void> startCall(QString roomId, QString peerUserId, bool video);
    bool isCurrent(int generation, const std::optional<QString>& callId) const;
    void flushEndedState();
    void resolvePeer();
    void bindMediaCallbacks();
    void setupCallbacks();
    void setupCallKitCallbacks();
    void teardownCallKitCallbacks();
    void handleIncomingCall(const QString& roomId, const QString& callId, const QString& callerId, bool video);
    void handleCallConnected(const QString& callId, bool fromAnswer);
    void handleCallFinished(const QString& callId);
    void handleConnectionState(plugins::PeerConnectionState state);
    void handleConnectionRecovered();
    void handleConnectionInterrupted();
    QCoro::Task<void> performIceRestart();
    void giveUp();
    void bridgeAnswer(const QString& callId);
    void bridgeDecline(const QString& callId);
    void bridgeEnd(const QString& callId);
    void bridgeTimeout(const QString& callId);
    void endCall();
    void enterEnded();
    void endNative();
    void resetToIdle();
    void updateState(VeskaCallState state);
    void startDurationTimer();
    void scheduleTick();
    void cancelRecovery();
    bool isOver() const;

    std::unique_ptr<MatrixVoIPService> signalling_;
    WebRTCService& media_;
    CallKitService& bridge_;
    std::shared_ptr<CallClock> clock_;
    int generation_ = 0;
    bool disposed_ = false;
    std::optional<QString> callId_;
    VeskaCallState callState_ = VeskaCallState::idle;
    std::optional<QString> roomId_;
    std::optional<QString> remoteUserId_;
    std::optional<QString> remoteDisplayName_;
    std::optional<QString> remoteAvatarUrl_;
    bool isVideoCall_ = false;
    std::optional<QDateTime> connectedAt_;
    std::shared_ptr<void> tickTimer_;
    std::shared_ptr<void> idleTimer_;
    std::shared_ptr<void> restartTimer_;
    std::shared_ptr<void> giveUpTimer_;
    bool iceRestartInProgress_ = false;
    bool nativeEnded_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
    std::exception_ptr initializationError_;
    QMetaObject::Connection lifecycle_;
};

} // namespace tessaly::core
