#pragma once

#include "platform/plugins/webrtc_media.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

namespace tessaly::plugins {

struct SessionDescription {
    QString type; // "offer" or "answer"
    QString sdp;
};

struct IceCandidate {
    QString candidate;
    QString sdpMid;
    std::optional<int> sdpMLineIndex;
};

enum class PeerConnectionState { newState, connecting, connected, disconnected, failed, closed };
enum class IceConnectionState { newState, checking, connected, completed, disconnected, failed, closed };

// The names the diagnostics print.
inline QString stateName(PeerConnectionState state)
{
    static const char* const names[] = {"new", "connecting", "connected", "disconnected", "failed", "closed"};
    return QString::fromLatin1(names[int(state)]);
}
inline QString stateName(IceConnectionState state)
{
    static const char* const names[] = {"new",          "checking", "connected", "completed",
                                        "disconnected", "failed",   "closed"};
    return QString::fromLatin1(names[int(state)]);
}

// A track the peer started sending, with the streams it belongs to.
struct TrackEvent {
    MediaTrackPtr track;
    std::vector<MediaStreamPtr> streams;
};

// Sends one local track; replacing the track needs no renegotiation.
class RtpSender {
public:
    virtual ~RtpSender() = default;
    virtual MediaTrackPtr track() const = 0;
    virtual QCoro::Task<void> replaceTrack(MediaTrackPtr track) = 0;
};
using RtpSenderPtr = std::shared_ptr<RtpSender>;

// One WebRTC peer connection. Descriptions, candidates and constraints use the
// browsers' shapes: an offer or answer takes {"offerToReceiveAudio": bool,
// "offerToReceiveVideo": bool, "iceRestart": bool}. Every signal is emitted
// on the thread that owns the connection (the UI thread).
class PeerConnection : public QObject {
    Q_OBJECT
public:
    // An ICE restart offer that the engine cannot make raises NotSupportedError.
    virtual QCoro::Task<SessionDescription> createOffer(nlohmann::ordered_json constraints) = 0;
    virtual QCoro::Task<SessionDescription> createAnswer(nlohmann::ordered_json constraints) = 0;
    virtual QCoro::Task<void> setLocalDescription(SessionDescription description) = 0;
    virtual QCoro::Task<void> setRemoteDescription(SessionDescription description) = 0;
    virtual QCoro::Task<void> addCandidate(IceCandidate candidate) = 0;
    virtual QCoro::Task<RtpSenderPtr> addTrack(MediaTrackPtr track, MediaStreamPtr stream) = 0;
    virtual std::vector<RtpSenderPtr> senders() const = 0;
    // Stops all media; no signal follows.
    virtual QCoro::Task<void> close() = 0;

Q_SIGNALS:
    void iceCandidateGathered(tessaly::plugins::IceCandidate candidate);
    void iceConnectionStateChanged(tessaly::plugins::IceConnectionState state);
    void connectionStateChanged(tessaly::plugins::PeerConnectionState state);
    void trackAdded(tessaly::plugins::TrackEvent event);
    void streamAdded(tessaly::plugins::MediaStreamPtr stream);
};
using PeerConnectionPtr = std::shared_ptr<PeerConnection>;

} // namespace tessaly::plugins
