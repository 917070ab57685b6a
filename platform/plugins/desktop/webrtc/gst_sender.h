#pragma once

#include "platform/plugins/desktop/webrtc/gst_media.h"
#include "platform/plugins/desktop/webrtc/gst_support.h"
#include "platform/plugins/webrtc_peer_connection.h"

#include <memory>
#include <optional>

namespace tessaly::plugins::gst {

// The encoding branch of one local track in a connection's pipeline:
// appsrc ! queue ! convert ! encoder ! payloader ! RTP caps ! webrtcbin.
// The track's frames flow into the appsrc once the connection has both
// descriptions and so knows the payload type the peer expects.
class GstSender final : public RtpSender {
public:
    static constexpr int kOpusPayload = 111;
    static constexpr int kVp8Payload = 96;

    // Adds the branch to `pipeline` and links it to a new sink pad of `webrtc`.
    GstSender(GstElement* pipeline, GstElement* webrtc, MediaTrackPtr track);
    ~GstSender() override;

    const QString& kind() const { return kind_; }
    MediaTrackPtr track() const override { return track_; }
    QCoro::Task<void> replaceTrack(MediaTrackPtr track) override;

    // Starts sending under the negotiated payload type (-1 keeps it).
    void open(int payloadType);
    // Numbers the codec as a peer's offer does before it is answered: webrtcbin
    // pairs this sender with the offer's section only when their caps agree.
    void renumber(int payloadType);
    void shut();

    // The RTP caps this engine offers for "audio" or "video". A sender's own
    // carry its SSRC, which the description names so that the peer can tell
    // which media section a bundled packet belongs to.
    static GstCaps* rtpCaps(const QString& kind, int payloadType, std::optional<guint> ssrc = std::nullopt);

private:
    // The transceiver's codec, numbered so (-1: this engine's number), and sending.
    void prefer(int payloadType);
    void feed();
    void unfeed();

    QString kind_;
    MediaTrackPtr track_;
    Ref<GstElement> appsrc_;
    Ref<GstElement> payloader_;
    Ref<GstElement> rtpFilter_;
    std::shared_ptr<GstPad> webrtcPad_;
    std::shared_ptr<FrameHub> hub_;
    guint ssrc_;
    int token_ = 0;
    bool open_ = false;
};

} // namespace tessaly::plugins::gst
