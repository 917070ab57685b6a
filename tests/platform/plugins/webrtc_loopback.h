#pragma once

#include "platform/plugins/webrtc_plugin.h"

#include <QVideoFrame>
#include <QVideoSink>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace tessaly::testing {

// One end of a call between two connections of this process: its connection,
// its captured test media and what it sees of the peer.
struct LoopbackSide {
    plugins::PeerConnectionPtr connection;
    plugins::MediaStreamPtr local;
    std::unique_ptr<plugins::VideoRenderer> renderer;
    QVideoSink sink;
    std::vector<plugins::TrackEvent> remoteTracks;
    std::vector<plugins::IceCandidate> gathered;
    // Which gathered candidates reach the peer.
    std::function<bool(const plugins::IceCandidate&)> forwards = [](const plugins::IceCandidate&) { return true; };
    std::optional<plugins::PeerConnectionState> state;
    int frames = 0;
    QVideoFrame lastFrame;

    LoopbackSide* peer = nullptr;
    bool ready = false;
    std::vector<plugins::IceCandidate> early;

    bool seesFramesOf(QSize size) const { return frames > 0 && lastFrame.size() == size; }
    // The media flow: connected and the peer's camera frames drawn.
    bool awaitsMedia(QSize size);
    // What this side reached, for a failure's message.
    std::string describe() const;
};

// A connection from `configuration` with the engine's microphone and camera
// (test media) added as senders.
QCoro::Task<void> prepareSide(plugins::WebRtcPlugin& engine, LoopbackSide& side, LoopbackSide& peer,
                              nlohmann::ordered_json configuration);
// Offer, answer and the candidates after them.
QCoro::Task<void> negotiate(LoopbackSide& caller, LoopbackSide& callee);

// The engine module of this build behind the plug-in the host registers,
// already loaded, so that isAvailable() is the engine's own answer.
std::unique_ptr<plugins::WebRtcPlugin> loadedWebRtcEngine();

// Mean luma of a frame's first plane: about 16 for black.
double meanLuma(QVideoFrame frame);

} // namespace tessaly::testing
