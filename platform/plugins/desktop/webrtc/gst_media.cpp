/*
 * Captures local media and represents the tracks and streams of a call. A GstLocalTrack runs a
 * pipeline of its own, from a device, the screen or a test source through fixed raw caps into an
 * appsink that feeds its hub. A GstRemoteTrack owns no pipeline and steers a hub or a volume
 * element inside the connection's. captureFrame() serves both kinds by subscribing to the hub for
 * one picture. Stopping a track is final, since a stopped hub has no way back.
 */
#include "platform/plugins/desktop/webrtc/gst_media.h"

#include "platform/plugins/desktop/webrtc/gst_renderer.h"

#include <QBuffer>
#include <QFuture>
#include <QImage>
#include <QPromise>
#include <QTimer>
#include <QVideoFrame>
#include <QCoroFuture>
#include <algorithm>
#include <gst/app/gstappsrc.h>

namespace tessaly::plugins::gst {
namespace {

// One raw frame of the picture that imagefreeze repeats as a live stream;
// null when the picture does not decode.
GstElement* pictureSource(const QString& path)
{
    const QImage picture = QImage(path).convertToFormat(QImage::Format_RGBA8888);
    GstElement* source = make("appsrc");
    GstElement* freeze = make("imagefreeze");
    if (picture.isNull() || !source || !freeze) {
        // An element that no bin has taken yet has a floating reference; sinking it first makes
        // the unref release it.
        for (GstElement* element : {source, freeze}) {
            if (element)
                gst_object_unref(gst_object_ref_sink(element));
        }
        return nullptr;
    }
    // A rate of 0/1 marks a still picture; the steady rate arises behind it, in imagefreeze and
    // the capture chain.
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGBA", "width", G_TYPE_INT,
                                        picture.width(), "height", G_TYPE_INT, picture.height(), "framerate",
                                        GST_TYPE_FRACTION, 0, 1, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1,
                                        nullptr);
    g_object_set(source, "caps", caps, "format", GST_FORMAT_TIME, nullptr);
    gst_caps_unref(caps);
    g_object_set(freeze, "is-live", TRUE, nullptr);
    GstElement* bin = gst_bin_new(nullptr);
    gst_bin_add_many(GST_BIN(bin), source, freeze, nullptr);
    gst_element_link(source, freeze);
    GstPad* output = gst_element_get_static_pad(freeze, "src");
    // The ghost pad lets the bin be linked like a single source element in capturePipeline().
    gst_element_add_pad(bin, gst_ghost_pad_new("src", output));
    gst_object_unref(output);
    // Rows of RGBA8888 are exactly four bytes a pixel, as GStreamer lays them out.
    const auto size = static_cast<gsize>(picture.sizeInBytes());
    // A picture of 640x480 takes 640 * 480 * 4 = 1228800 bytes.
    GstBuffer* frame = gst_buffer_new_allocate(nullptr, size, nullptr);
    gst_buffer_fill(frame, 0, picture.constBits(), size);
    GST_BUFFER_PTS(frame) = 0;
    // The push takes over the buffer, so there is no unref; the end of stream says that no second
    // frame follows.
    gst_app_src_push_buffer(GST_APP_SRC(source), frame);
    gst_app_src_end_of_stream(GST_APP_SRC(source));
    return bin;
}

GstElement* sourceElement(const CaptureSource& source)
{
    using Origin = CaptureSource::Origin;
    switch (source.origin) {
    case Origin::microphone:
    case Origin::camera:
        return source.device ? gst_device_create_element(source.device.get(), nullptr) : nullptr;
    case Origin::screen: {
        GstElement* element = make("ximagesrc");
        // Without damage tracking the whole screen is read for each frame, not just the parts that
        // changed.
        if (element)
            g_object_set(element, "show-pointer", TRUE, "use-damage", FALSE, nullptr);
        return element;
    }
    case Origin::testAudio: {
        GstElement* element = make("audiotestsrc");
        // A live source produces at the pace of the clock, as a microphone would, instead of as
        // fast as it is read.
        if (element)
            g_object_set(element, "is-live", TRUE, "volume", 0.1, nullptr);
        return element;
    }
    case Origin::testVideo:
        // A configured picture replaces the pattern; without one the test camera shares the
        // videotestsrc of the test screen.
        if (const QString picture = testPicture(); !picture.isEmpty())
            return pictureSource(picture);
        [[fallthrough]];
    case Origin::testScreen: {
        GstElement* element = make("videotestsrc");
        if (element)
            g_object_set(element, "is-live", TRUE, "pattern", source.pattern, nullptr);
        return element;
    }
    }
    return nullptr;
}

// source ! convert ! fixed raw caps ! appsink
GstElement* capturePipeline(const CaptureSource& source, const std::shared_ptr<FrameHub>& hub)
{
    // Made before anything else, so a missing source leaves nothing to clean up.
    GstElement* src = sourceElement(source);
    if (!src)
        return nullptr;
    GstElement* pipeline = GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr)));
    GstElement* filter = make("capsfilter");
    GstElement* sink = makeRawSink();
    std::vector<GstElement*> chain{src};
    GstCaps* caps = nullptr;
    if (source.isAudio()) {
        chain.push_back(make("audioconvert"));
        chain.push_back(make("audioresample"));
        // Whatever the microphone offers, the hub gets 48 kHz mono in 16-bit samples.
        caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "rate", G_TYPE_INT, 48000,
                                   "channels", G_TYPE_INT, 1, "layout", G_TYPE_STRING, "interleaved", nullptr);
    } else {
        chain.push_back(make("videoconvert"));
        chain.push_back(make("videoscale"));
        chain.push_back(make("videorate"));
        // Size and rate are fixed here, and the converters before the filter adapt the source to
        // them, so subscribers see the same format after a camera switch.
        caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", "width", G_TYPE_INT, source.width,
                                   "height", G_TYPE_INT, source.height, "framerate", GST_TYPE_FRACTION,
                                   source.frameRate, 1, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
    }
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    chain.push_back(filter);
    chain.push_back(sink);
    bool linked = true;
    // Elements go on being added after a link has failed: the pipeline then owns them all, and its
    // single unref frees them.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        gst_bin_add(GST_BIN(pipeline), chain[i]);
        if (i > 0)
            linked = linked && gst_element_link(chain[i - 1], chain[i]);
    }
    FrameHub::attach(GST_APP_SINK(sink), hub);
    if (!linked) {
        gst_object_unref(pipeline);
        return nullptr;
    }
    return pipeline;
}

} // namespace

GstLocalTrack::GstLocalTrack(CaptureSource source, QString id, NextCamera nextCamera)
    : source_(std::move(source)), id_(std::move(id)), nextCamera_(std::move(nextCamera))
{
    play();
}

GstLocalTrack::~GstLocalTrack()
{
    halt();
}

QString GstLocalTrack::kind() const
{
    return source_.isAudio() ? QStringLiteral("audio") : QStringLiteral("video");
}

void GstLocalTrack::play()
{
    pipeline_ = adopt(capturePipeline(source_, hub_));
    if (!pipeline_ || gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // A constructor that throws gets no destructor call, so play() itself shuts down the
        // half-started pipeline before raising.
        halt();
        throw MediaEngineError::sourceNotReadable(kind());
    }
}

void GstLocalTrack::halt()
{
    // A pipeline must reach NULL before its last reference goes; this also ends its streaming
    // threads, so no sample arrives afterwards.
    if (pipeline_)
        gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
    pipeline_.reset();
}

QCoro::Task<void> GstLocalTrack::stop()
{
    // Stopping the hub first drops samples that come while the pipeline is still winding down.
    hub_->stop();
    halt();
    co_return;
}

QCoro::Task<void> GstLocalTrack::switchCamera()
{
    if (source_.isAudio() || hub_->stopped())
        throw MediaEngineError::invalidState(QStringLiteral("Not a running camera track"));
    if (source_.origin == CaptureSource::Origin::screen || source_.origin == CaptureSource::Origin::testScreen)
        throw MediaEngineError::invalidState(QStringLiteral("A screen has no other camera"));
    // Without a NextCamera the source equals itself and the call ends below without touching the
    // pipeline.
    CaptureSource next = nextCamera_ ? nextCamera_(source_) : source_;
    if (next.device == source_.device && next.pattern == source_.pattern)
        co_return;
    // The old source is kept for the way back. The hub stays the same throughout, so senders and
    // renderers need not subscribe again.
    const CaptureSource previous = std::exchange(source_, std::move(next));
    halt();
    try {
        play();
    } catch (const MediaEngineError&) {
        source_ = previous;
        // Should the previous camera fail too, this second play() raises to the caller and the
        // track is left without a pipeline.
        play();
    }
}

GstRemoteTrack::GstRemoteTrack(QString kind, QString id, std::shared_ptr<FrameHub> hub, GstElement* volume)
    : kind_(std::move(kind)), id_(std::move(id)), hub_(std::move(hub)), volume_(volume ? share(volume) : nullptr)
{
}

void GstRemoteTrack::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (hub_)
        hub_->setEnabled(enabled);
    // Video is blanked by the hub and sound is muted at the volume element; a track may lack
    // either, so both are tried.
    applyVolume();
}

QCoro::Task<void> GstRemoteTrack::stop()
{
    stopped_ = true;
    if (hub_)
        hub_->stop();
    applyVolume();
    co_return;
}

QCoro::Task<void> GstRemoteTrack::switchCamera()
{
    throw MediaEngineError::invalidState(QStringLiteral("A remote track has no camera"));
    // Makes the method a coroutine, so the error reaches the caller through the awaited task.
    co_return;
}

void GstRemoteTrack::setVolume(double volume)
{
    // A negative volume counts as 0.
    level_ = std::max(0.0, volume);
    applyVolume();
}

void GstRemoteTrack::applyVolume()
{
    // The level is kept apart from the mute, so enabling the track again brings back the last
    // volume.
    if (volume_)
        g_object_set(volume_.get(), "volume", level_, "mute", gboolean(!enabled_ || stopped_), nullptr);
}

QCoro::Task<QByteArray> GstTrack::captureFrame()
{
    // A camera delivers many frames a second; a longer silence means none is coming.
    constexpr int kFrameWaitMs = 2000;
    // This copy keeps the hub alive across the wait, even if the track is released meanwhile.
    const std::shared_ptr<FrameHub> source = hub();
    if (kind() != QStringLiteral("video") || !source || source->stopped())
        co_return QByteArray();
    auto promise = std::make_shared<QPromise<QImage>>();
    // The streaming thread and the timer race for the promise; the exchange lets exactly one of
    // them finish it.
    auto taken = std::make_shared<std::atomic<bool>>(false);
    QFuture<QImage> future = promise->future();
    promise->start();
    const auto settle = [promise, taken](const QImage& image) {
        if (taken->exchange(true))
            return;
        promise->addResult(image);
        promise->finish();
    };
    // Called on the streaming thread: convert there, encode back here.
    const int token = source->subscribe([settle](GstSample* sample) { settle(toVideoFrame(sample).toImage()); });
    // When a picture came first, the timer still fires later and finds the promise taken; its copy
    // of settle keeps the promise alive until then.
    QTimer::singleShot(kFrameWaitMs, [settle] { settle(QImage()); });
    const QImage image = co_await future;
    // Waits for a delivery in progress. A null image after it means the wait ran out or the sample
    // gave no picture; a disabled track gives a black one.
    source->unsubscribe(token);
    if (image.isNull())
        co_return QByteArray();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    co_return encoded;
}

void GstStream::addTrack(MediaTrackPtr track)
{
    // Null and a track already in the stream are ignored.
    if (track && std::find(tracks_.begin(), tracks_.end(), track) == tracks_.end())
        tracks_.push_back(std::move(track));
}

QCoro::Task<void> GstStream::dispose()
{
    // Drops the stream's references without stopping anything: a local track held by nobody else
    // halts in its destructor, others run on.
    tracks_.clear();
    co_return;
}

std::vector<MediaTrackPtr> GstStream::ofKind(const QString& kind) const
{
    std::vector<MediaTrackPtr> found;
    std::copy_if(tracks_.begin(), tracks_.end(), std::back_inserter(found),
                 [&kind](const MediaTrackPtr& track) { return track->kind() == kind; });
    return found;
}

} // namespace tessaly::plugins::gst
