#pragma once

#include "platform/plugins/webrtc_peer_connection.h"

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace tessaly::plugins {
class WebRtcPlugin;
}

namespace tessaly::core {

// The relay entry of a new connection's "iceServers", after the fixed STUN servers.
using IceServersSource = std::function<QCoro::Task<nlohmann::ordered_json>()>;

// The process's call media: one peer connection at a time with its local
// and remote media, over the host's WebRTC engine. Every step re-checks
// after each wait that its media generation and connection are still the
// current ones; an overtaken offer or answer raises CallStateError.
class WebRTCService : public QObject {
    Q_OBJECT
public:
    static WebRTCService& instance();

    // The host's engine; without one every call fails.
    void setEngine(plugins::WebRtcPlugin* engine);
    // None: the TURN credentials service's entry.
    void setIceServersSource(IceServersSource source);

    // Initialises both renderers once; a failure is raised.
    QCoro::Task<void> initialize();
    // The local offer or answer, set as local description.
    QCoro::Task<plugins::SessionDescription> createOffer(bool video);
    QCoro::Task<plugins::SessionDescription> createAnswer(plugins::SessionDescription offer, bool video);
    QCoro::Task<void> setRemoteDescription(plugins::SessionDescription description);
    // Queued until a remote description is applied.
    QCoro::Task<void> addIceCandidate(plugins::IceCandidate candidate);
    // An answer on the existing connection; none without one or on failure.
    QCoro::Task<std::optional<plugins::SessionDescription>> answerRenegotiation(plugins::SessionDescription offer,
                                                                                bool video);
    // An ICE-restart offer set as local description; none when the engine cannot.
    QCoro::Task<std::optional<plugins::SessionDescription>> restartIce();
    QCoro::Task<void> applyAudioRouting(std::optional<bool> speakerOn = std::nullopt);

    void toggleMute();
    void toggleVideo();
    QCoro::Task<void> toggleSpeaker();
    QCoro::Task<void> switchCamera();
    // The screen's track replaces the camera's in every video sender.
    QCoro::Task<void> startScreenShare();
    QCoro::Task<void> stopScreenShare();
    // Releases the connection and all media and resets the flags.
    QCoro::Task<void> hangUp();
    QCoro::Task<void> dispose();

    bool audioEnabled() const { return audioEnabled_; }
    bool videoEnabled() const { return videoEnabled_; }
    bool speakerOn() const { return speakerOn_; }
    bool isScreenSharing() const { return isScreenSharing_; }
    bool hasPeerConnection() const { return peerConnection_ != nullptr; }
    // Absent until an engine is set.
    plugins::VideoRenderer* localRenderer() const { return localRenderer_.get(); }
    plugins::VideoRenderer* remoteRenderer() const { return remoteRenderer_.get(); }

    std::function<void(plugins::MediaStreamPtr)> onLocalStream;
    std::function<void(plugins::MediaStreamPtr)> onRemoteStream;
    std::function<void(plugins::IceCandidate)> onIceCandidate;
    std::function<void(plugins::PeerConnectionState)> onConnectionState;

private:
    WebRTCService() = default;

    struct Step {
        int generation;
        plugins::PeerConnectionPtr connection;
    };

    plugins::WebRtcPlugin& engine() const;
    QCoro::Task<nlohmann::ordered_json> buildIceConfiguration();
    QCoro::Task<plugins::PeerConnectionPtr> createPeerConnection();
    void listenTo(const plugins::PeerConnectionPtr& connection);
    bool isCurrent(const Step& step) const;
    void check(const Step& step) const;
    QCoro::Task<plugins::MediaStreamPtr> getUserMedia(bool video);
    QCoro::Task<plugins::MediaStreamPtr> capture(nlohmann::ordered_json constraints);
    // The connection, local media and local description shared by offers and answers.
    QCoro::Task<Step> prepareLocalMedia(bool video);
    QCoro::Task<void> drainPendingIceCandidates();
    QCoro::Task<void> replaceVideoTrack(plugins::MediaTrackPtr track);
    QCoro::Task<void> handleRemoteTrack(plugins::TrackEvent event);
    QCoro::Task<void> handleRemoteStream(plugins::MediaStreamPtr stream);
    void handleIceState(plugins::IceConnectionState state);
    void handleConnectionState(plugins::PeerConnectionState state);
    void showRemoteStream();

    plugins::WebRtcPlugin* engine_ = nullptr;
    IceServersSource iceServers_;
    plugins::PeerConnectionPtr peerConnection_;
    plugins::MediaStreamPtr localStream_;
    plugins::MediaStreamPtr remoteStream_;
    plugins::MediaStreamPtr screenStream_;
    std::unique_ptr<plugins::VideoRenderer> localRenderer_;
    std::unique_ptr<plugins::VideoRenderer> remoteRenderer_;
    int generation_ = 0;
    bool initialized_ = false;
    bool videoEnabled_ = true;
    bool audioEnabled_ = true;
    bool speakerOn_ = true;
    bool audioRouted_ = false;
    bool isScreenSharing_ = false;
    bool remoteDescriptionSet_ = false;
    std::vector<plugins::IceCandidate> pendingRemoteCandidates_;
};

// Stops each track of the stream in turn, then disposes it.
QCoro::Task<void> releaseStream(plugins::MediaStreamPtr stream);

} // namespace tessaly::core
