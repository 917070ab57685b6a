#pragma once

#include "platform/plugins/desktop/webrtc/gst_media.h"
#include "platform/plugins/desktop/webrtc/gst_support.h"
#include "platform/plugins/desktop/webrtc/ice_servers.h"
#include "platform/plugins/desktop/webrtc/inbound_watch.h"
#include "platform/plugins/webrtc_peer_connection.h"

#include <gst/webrtc/webrtc.h>

#include <memory>
#include <vector>

namespace tessaly::plugins::gst {

class GstSender;
struct PendingReply;

// One webrtcbin in a pipeline of its own, with libnice for ICE, Opus and VP8.
// Local tracks reach it through an appsrc per sender; the peer's tracks leave
// it decoded, video into a hub and audio to the default output.
class GstPeerConnection final : public PeerConnection {
public:
    // Raises NotSupportedError without webrtcbin.
    GstPeerConnection(const WebRtcBinIceServers& servers, QString idPrefix);
    ~GstPeerConnection() override;

    QCoro::Task<SessionDescription> createOffer(nlohmann::ordered_json constraints) override;
    QCoro::Task<SessionDescription> createAnswer(nlohmann::ordered_json constraints) override;
    QCoro::Task<void> setLocalDescription(SessionDescription description) override;
    QCoro::Task<void> setRemoteDescription(SessionDescription description) override;
    QCoro::Task<void> addCandidate(IceCandidate candidate) override;
    QCoro::Task<RtpSenderPtr> addTrack(MediaTrackPtr track, MediaStreamPtr stream) override;
    std::vector<RtpSenderPtr> senders() const override;
    QCoro::Task<void> close() override;

private:
    using Reply = std::shared_ptr<GstStructure>;

    QCoro::Task<Reply> ask(const char* signal, GstWebRTCSessionDescription* description);
    QCoro::Task<SessionDescription> create(const char* signal, const char* field, nlohmann::ordered_json constraints);
    QCoro::Task<void> apply(const char* signal, SessionDescription description);
    void receiveOnly(const QString& kind);
    void openSenders();
    void onCandidate(guint mline, const QString& candidate);
    void onRemotePad(GstPad* pad, gulong probe);
    void onPeerSilence(bool silent);
    void shutDown();

    static void candidateGathered(GstElement*, guint mline, gchar* candidate, gpointer self);
    // A change of the connection's or its ICE state, read where it happened.
    template <class GstState, class State, State (*convert)(GstState), void (PeerConnection::*changed)(State)>
    static void stateNotified(GObject* webrtc, GParamSpec* property, gpointer self);
    static void padAdded(GstElement*, GstPad* pad, gpointer self);

    QString idPrefix_;
    Ref<GstElement> pipeline_;
    GstElement* webrtc_ = nullptr;
    std::vector<std::shared_ptr<GstSender>> senders_;
    std::vector<std::shared_ptr<PendingReply>> pending_;
    std::shared_ptr<GstStream> remoteStream_;
    QStringList receiving_;
    QString localSdp_;
    QString remoteSdp_;
    int remoteTracks_ = 0;
    bool closed_ = false;
    // The watch tells a silent peer as a disconnection of its own.
    bool reportingSilence_ = false;
    InboundWatch inbound_;
};

} // namespace tessaly::plugins::gst
