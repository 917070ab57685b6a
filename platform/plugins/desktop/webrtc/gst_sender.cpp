/*
 * Carries a local track into webrtcbin through a chain of source, queue, converter, encoder,
 * payloader and caps filter. The constructor builds and links the chain, but samples flow only
 * once open subscribes to the track's hub. Until then renumber may change the payload type;
 * afterwards replaceTrack swaps the hub while the chain, its pad and its SSRC stay. The hub and
 * token describe the current subscription, and open_ decides whether a new track is fed at once.
 */
#include "platform/plugins/desktop/webrtc/gst_sender.h"

#include <gst/app/gstappsrc.h>

#include <QRandomGenerator>

#include <vector>

namespace tessaly::plugins::gst {
namespace {

// Null for a missing track and for one that is not a GstTrack, which callers take as a track that
// cannot be sent.
std::shared_ptr<FrameHub> hubOf(const MediaTrackPtr& track)
{
    const auto* own = dynamic_cast<const GstTrack*>(track.get());
    return own ? own->hub() : nullptr;
}

GstElement* encoder(const QString& kind)
{
    if (kind == QLatin1String("audio"))
        return make("opusenc");
    GstElement* vp8 = make("vp8enc");
    // Real-time VP8 at a fixed speed: with a positive cpu-used the encoder
    // slows down to fill that share of every frame's interval (8: half of it).
    // Constant bitrate over a short buffer keeps frames small and latency
    // low; the receiver asks for keyframes, so the forced one is only a fallback.
    if (vp8)
        g_object_set(vp8, "deadline", gint64(1), "cpu-used", -6, "threads", 1, "end-usage", 1 /* cbr */,
                     "target-bitrate", 1'000'000, "buffer-initial-size", 500, "buffer-optimal-size", 600,
                     "buffer-size", 1000, "keyframe-max-dist", 300, "error-resilient", 1, nullptr);
    return vp8;
}

} // namespace

// The caller owns the returned caps and must unref them. A negative payload type picks the default
// for the kind: with "video" and 100 the result is VP8 at 90000 Hz with payload 100, with -1 it
// carries kVp8Payload instead.
GstCaps* GstSender::rtpCaps(const QString& kind, int payloadType, std::optional<guint> ssrc)
{
    GstCaps* caps = nullptr;
    if (kind == QLatin1String("audio"))
        caps = gst_caps_new_simple("application/x-rtp", "media", G_TYPE_STRING, "audio", "encoding-name",
                                   G_TYPE_STRING, "OPUS", "clock-rate", G_TYPE_INT, 48000, "payload", G_TYPE_INT,
                                   payloadType < 0 ? kOpusPayload : payloadType, nullptr);
    else
        caps = gst_caps_new_simple("application/x-rtp", "media", G_TYPE_STRING, "video", "encoding-name",
                                   G_TYPE_STRING, "VP8", "clock-rate", G_TYPE_INT, 90000, "payload", G_TYPE_INT,
                                   payloadType < 0 ? kVp8Payload : payloadType, "rtcp-fb-nack-pli", G_TYPE_BOOLEAN,
                                   TRUE, nullptr);
    if (ssrc)
        gst_caps_set_simple(caps, "ssrc", G_TYPE_UINT, *ssrc, nullptr);
    return caps;
}

// kind_ reads the parameter that track_ moves from, so it must be declared before track_ in the
// class.
GstSender::GstSender(GstElement* pipeline, GstElement* webrtc, MediaTrackPtr track)
    : kind_(track ? track->kind() : QString()), track_(std::move(track)), ssrc_(QRandomGenerator::global()->generate())
{
    if (!hubOf(track_))
        throw MediaEngineError::invalidState(QStringLiteral("This track cannot be sent"));
    const bool audio = kind_ == QLatin1String("audio");
    GstElement* src = make("appsrc");
    GstElement* queue = make("queue");
    GstElement* convert = make(audio ? "audioconvert" : "videoconvert");
    GstElement* resample = audio ? make("audioresample") : nullptr;
    GstElement* encode = encoder(kind_);
    GstElement* pay = make(audio ? "rtpopuspay" : "rtpvp8pay");
    GstElement* filter = make("capsfilter");
    std::vector<GstElement*> chain{src, queue, convert};
    // Video has no resampler, and adding its null pointer would trip the missing plug-in check
    // below.
    if (audio)
        chain.push_back(resample);
    chain.insert(chain.end(), {encode, pay, filter});
    for (GstElement* element : chain)
        if (!element)
            throw MediaEngineError::notSupported(QStringLiteral("A GStreamer plug-in for %1 is missing").arg(kind_));
    g_object_set(src, "is-live", TRUE, "format", GST_FORMAT_TIME, "do-timestamp", TRUE, "max-buffers", guint64(3),
                 "leaky-type", 2 /* downstream: drop the oldest */, nullptr);
    // Zero switches off the byte and time limits, leaving three buffers as the only bound however
    // large a raw frame is.
    g_object_set(queue, "leaky", 2, "max-size-buffers", 3u, "max-size-bytes", 0u, "max-size-time", guint64(0),
                 nullptr);
    // The payloader, the filter caps and the codec preferences must carry the same SSRC, or the
    // payloader's output would not fit the filter.
    g_object_set(pay, "ssrc", ssrc_, nullptr);
    if (!audio)
        g_object_set(pay, "picture-id-mode", 2, nullptr);
    GstCaps* caps = rtpCaps(kind_, -1, ssrc_);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    appsrc_ = share(src);
    payloader_ = share(pay);
    rtpFilter_ = share(filter);
    // Elements can be linked only inside a common parent, so each joins the pipeline before it is
    // linked to its predecessor.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        gst_bin_add(GST_BIN(pipeline), chain[i]);
        if (i > 0 && !gst_element_link(chain[i - 1], chain[i]))
            throw MediaEngineError::operationFailed(QStringLiteral("Cannot build the %1 sender").arg(kind_));
    }
    GstPad* sink = gst_element_request_pad_simple(webrtc, "sink_%u");
    GstPad* source = gst_element_get_static_pad(filter, "src");
    const bool linked = sink && gst_pad_link(source, sink) == GST_PAD_LINK_OK;
    if (sink) {
        // Kept as a member because prefer finds the transceiver through this pad, so it must be
        // set before that call.
        webrtcPad_ = std::shared_ptr<GstPad>(sink, [](GstPad* pad) { gst_object_unref(pad); });
        prefer(-1);
    }
    gst_object_unref(source);
    if (!linked)
        throw MediaEngineError::operationFailed(QStringLiteral("Cannot link the %1 sender").arg(kind_));
    // Elements added to a pipeline do not take over its state by themselves. This comes last, so
    // that nothing runs before the whole chain is linked.
    for (GstElement* element : chain)
        gst_element_sync_state_with_parent(element);
}

GstSender::~GstSender()
{
    unfeed();
}

QCoro::Task<void> GstSender::replaceTrack(MediaTrackPtr track)
{
    // Checked before unfeed, so a refused track leaves the current one running. The kind is fixed
    // because the encoder is; a null track is accepted and pauses sending.
    if (track && (track->kind() != kind_ || !hubOf(track)))
        throw MediaEngineError::invalidState(QStringLiteral("A %1 sender cannot send this track").arg(kind_));
    unfeed();
    track_ = std::move(track);
    if (open_)
        feed();
    co_return;
}

void GstSender::open(int payloadType)
{
    if (open_)
        return;
    // A negative number keeps the payload type already set. Otherwise payloader and filter change
    // together: a payloader moved to 100 behind a filter still asking for another number could not
    // negotiate.
    if (payloadType >= 0) {
        g_object_set(payloader_.get(), "pt", guint(payloadType), nullptr);
        GstCaps* caps = rtpCaps(kind_, payloadType, ssrc_);
        g_object_set(rtpFilter_.get(), "caps", caps, nullptr);
        gst_caps_unref(caps);
    }
    open_ = true;
    feed();
}

// Works only before open, and unlike open it also passes the number on to the transceiver's codec
// preferences.
void GstSender::renumber(int payloadType)
{
    if (open_ || payloadType < 0)
        return;
    g_object_set(payloader_.get(), "pt", guint(payloadType), nullptr);
    GstCaps* caps = rtpCaps(kind_, payloadType, ssrc_);
    g_object_set(rtpFilter_.get(), "caps", caps, nullptr);
    gst_caps_unref(caps);
    prefer(payloadType);
}

void GstSender::prefer(int payloadType)
{
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    // The getter hands out a new reference, which is released at the end.
    g_object_get(webrtcPad_.get(), "transceiver", &transceiver, nullptr);
    if (!transceiver)
        return;
    GstCaps* preferred = rtpCaps(kind_, payloadType, ssrc_);
    g_object_set(transceiver, "codec-preferences", preferred, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV,
                 nullptr);
    gst_caps_unref(preferred);
    gst_object_unref(transceiver);
}

void GstSender::shut()
{
    // With open_ cleared, a later replaceTrack only stores its track, and the next open feeds it.
    open_ = false;
    unfeed();
}

void GstSender::feed()
{
    hub_ = hubOf(track_);
    if (!hub_)
        return;
    // The callback holds this pointer without a reference, so unfeed has to run before appsrc_ is
    // released, as the destructor does.
    GstElement* src = appsrc_.get();
    token_ = hub_->subscribe([src](GstSample* sample) {
        // A new timeline: the appsrc stamps each buffer with its own running time.
        GstBuffer* buffer = gst_buffer_copy(gst_sample_get_buffer(sample));
        GST_BUFFER_PTS(buffer) = GST_CLOCK_TIME_NONE;
        GST_BUFFER_DTS(buffer) = GST_CLOCK_TIME_NONE;
        GstSample* restamped = gst_sample_new(buffer, gst_sample_get_caps(sample), nullptr, nullptr);
        gst_app_src_push_sample(GST_APP_SRC(src), restamped);
        // Pushing does not take ownership of the sample, and the sample holds its own reference to
        // the buffer, so both are released here.
        gst_sample_unref(restamped);
        gst_buffer_unref(buffer);
    });
}

void GstSender::unfeed()
{
    // Does nothing without a subscription, so the destructor may follow shut.
    if (hub_)
        hub_->unsubscribe(token_);
    hub_.reset();
}

} // namespace tessaly::plugins::gst
