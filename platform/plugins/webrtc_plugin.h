#pragma once

#include "platform/plugins/plugin.h"
#include "platform/plugins/webrtc_media.h"
#include "platform/plugins/webrtc_peer_connection.h"

#include <QCoroTask>
#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace tessaly::plugins {

// The WebRTC media engine of calls: peer connections and local media.
// Configurations and constraints use the browsers' shapes:
// - a configuration {"iceServers": [{"urls": [..], "username", "credential"}],
//   "sdpSemantics", "iceCandidatePoolSize"};
// - media constraints {"audio": false | true | {..}, "video": false | true |
//   {"facingMode", "mandatory": {"minWidth": "640", ..}, "optional": []}};
//   display media take {"video": {"cursor": "always"}, "audio": bool}.
// Capture failures raise MediaEngineError.
class WebRtcPlugin : public Plugin {
public:
    static QString registrationKey() { return QStringLiteral("webrtc"); }
    QString key() const override { return registrationKey(); }

    virtual QCoro::Task<PeerConnectionPtr> createPeerConnection(nlohmann::ordered_json configuration) = 0;
    virtual QCoro::Task<MediaStreamPtr> getUserMedia(nlohmann::ordered_json constraints) = 0;
    virtual QCoro::Task<MediaStreamPtr> getDisplayMedia(nlohmann::ordered_json constraints) = 0;
    // A stream without tracks, to gather the peer's tracks into.
    virtual QCoro::Task<MediaStreamPtr> createLocalMediaStream(QString label) = 0;
    virtual std::unique_ptr<VideoRenderer> createRenderer() = 0;

    // Audio routing; a desktop has one output and only records the wish.
    virtual QCoro::Task<void> setSpeakerphoneOn(bool on) = 0;
    // The playback volume of a remote audio track, 0.0 to 1.0 and above.
    virtual QCoro::Task<void> setVolume(MediaTrackPtr track, double volume) = 0;
};

} // namespace tessaly::plugins
