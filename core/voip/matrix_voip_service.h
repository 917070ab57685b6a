#pragma once

#include "core/voip/call_signal_channel.h"
#include "platform/plugins/webrtc_peer_connection.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::core {

class CallClock;
class WebRTCService;

struct CallSignalCallbacks {
    std::function<void(QString roomId, QString callId, QString callerId, bool video)> onIncomingCall;
    std::function<void(QString callId)> onCallAnswered;
    std::function<void(QString callId, QString reason)> onCallHangup;
    std::function<void(QString callId, QString reason)> onCallRejected;
    std::function<void(QString callId)> onCallConnected;
    std::function<void(QString callId, std::chrono::milliseconds duration)> onCallEnded;
};

// One-to-one calls over m.call.* room events (version "1") in the call's
// room: one call at a time, its media left to the WebRTC service.
class MatrixVoIPService : public QObject {
    Q_OBJECT
public:
    MatrixVoIPService(std::unique_ptr<CallSignalChannel> channel, WebRTCService& media,
                      std::shared_ptr<CallClock> clock);
    ~MatrixVoIPService() override;

    void setCallbacks(CallSignalCallbacks callbacks) { callbacks_ = std::move(callbacks); }
    CallSignalChannel& channel() const { return *channel_; }

    // Complete once the invite is sent; "Already in a call" while one runs.
    QCoro::Task<void> startVoiceCall(QString roomId, QString peerUserId);
    QCoro::Task<void> startVideoCall(QString roomId, QString peerUserId);
    QCoro::Task<void> answerCall(bool video);
    QCoro::Task<void> answerCallWithOffer(plugins::SessionDescription offer, bool video);
    void rejectCall();
    void hangUp(const QString& reason = QStringLiteral("user_hangup"));
    QCoro::Task<void> sendNegotiate(plugins::SessionDescription description);
    // Drops the callbacks and ends a call locally, telling the peer nothing.
    void dispose();

    std::optional<QString> currentCallId() const { return callId_; }
    std::optional<QString> currentRoomId() const { return roomId_; }
    // The invite event of the incoming call; none for a call placed here.
    std::optional<QString> currentInviteEventId() const { return inviteEventId_; }
    // Since the answer was sent or received.
    std::optional<std::chrono::milliseconds> callDuration() const;

    // Both streams of the channel end here.
    void processCallEvent(const QString& roomId, const CallRoomEvent& event);

    static bool hasActiveVideoMedia(const std::optional<QString>& sdp);

Q_SIGNALS:
    void mediaTeardownFinished();

private:
    QCoro::Task<void> startCall(QString roomId, QString peerUserId, bool video);
    bool isCurrent(int generation, const QString& callId) const;
    void pointCandidatesAtCall(int generation, const QString& callId);
    QCoro::Task<void> awaitMediaTeardown();
    QString generateCallId() const;
    QString partyId() const;
    nlohmann::ordered_json baseContent(const QString& callId) const;
    QCoro::Task<void> send(QString roomId, QString type, nlohmann::ordered_json content);
    // Sent in the background and given up after 5 s; the local end never waits for it.
    void sendTermination(const QString& roomId, const QString& callId, const QString& type, const QString& reason);
    void endCall(const QString& reason, std::optional<QString> callId = std::nullopt,
                 std::optional<std::chrono::milliseconds> duration = std::nullopt);
    void diag(const char* tag, const QString& callId, const QString& roomId, const QString& detail = {}) const;

    void handleInvite(const QString& roomId, const CallRoomEvent& event);
    QCoro::Task<void> handleAnswer(CallRoomEvent event);
    void handleSelectAnswer(const CallRoomEvent& event);
    QCoro::Task<void> handleCandidates(CallRoomEvent event);
    void handleTermination(const CallRoomEvent& event);
    QCoro::Task<void> handleNegotiate(CallRoomEvent event);
    void queueLocalCandidate(plugins::IceCandidate candidate);
    QCoro::Task<void> flushIceCandidates();

    std::shared_ptr<CallSignalChannel> channel_;
    WebRTCService& media_;
    std::shared_ptr<CallClock> clock_;
    CallSignalCallbacks callbacks_;
    std::optional<QString> callId_;
    std::optional<QString> roomId_;
    std::optional<QString> peer_;
    std::optional<QString> inviteEventId_;
    bool isCaller_ = false;
    bool answerApplied_ = false;
    std::optional<qint64> answeredAtMs_;
    int generation_ = 0;
    std::optional<plugins::SessionDescription> pendingOffer_;
    int teardownsRunning_ = 0;
    QSet<QString> processedEventIds_;
    std::deque<QString> processedOrder_;
    std::vector<nlohmann::ordered_json> pendingCandidates_;
    std::shared_ptr<void> flushTimer_;
    bool disposed_ = false;
};

} // namespace tessaly::core
