/*
 * Feeds a Qt video sink from the frame hub of a stream's first video track. A subscription made in
 * setStream converts each accepted sample and posts the result to the UI thread, where show hands
 * it to the sink. Changing the stream, disposing and destruction all go through detach, which
 * pairs the token with the hub that issued it.
 */
#include "platform/plugins/desktop/webrtc/gst_renderer.h"

#include <gst/video/video.h>

#include <QVideoFrame>
#include <algorithm>
#include <cstring>

namespace tessaly::plugins::gst {

QVideoFrame toVideoFrame(GstSample* sample)
{
    GstVideoInfo info;
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps)
        || GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_I420)
        return {};
    GstVideoFrame source;
    if (!gst_video_frame_map(&source, &info, buffer, GST_MAP_READ))
        return {};
    const int width = GST_VIDEO_INFO_WIDTH(&info);
    const int height = GST_VIDEO_INFO_HEIGHT(&info);
    QVideoFrame frame(QVideoFrameFormat(QSize(width, height), QVideoFrameFormat::Format_YUV420P));
    if (frame.map(QVideoFrame::WriteOnly)) {
        // Rows are copied one at a time because the two buffers may pad them differently, and the
        // smallest of both strides and the plane width keeps each copy inside both. A 640x480
        // picture takes 480 rows of 640 bytes, then 240 rows of 320 for each chroma plane.
        for (int plane = 0; plane < 3; ++plane) {
            const int rows = GST_VIDEO_FRAME_COMP_HEIGHT(&source, plane);
            const int from = GST_VIDEO_FRAME_PLANE_STRIDE(&source, plane);
            const int to = frame.bytesPerLine(plane);
            const int bytes = std::min({from, to, GST_VIDEO_FRAME_COMP_WIDTH(&source, plane)});
            const auto* in = static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&source, plane));
            uchar* out = frame.bits(plane);
            for (int row = 0; row < rows; ++row)
                std::memcpy(out + row * to, in + row * from, bytes);
        }
        frame.unmap();
    }
    gst_video_frame_unmap(&source);
    return frame;
}

GstVideoRenderer::~GstVideoRenderer()
{
    detach();
}

QCoro::Task<void> GstVideoRenderer::initialize()
{
    co_return;
}

void GstVideoRenderer::setStream(MediaStreamPtr stream)
{
    detach();
    stream_ = std::move(stream);
    if (!stream_)
        return;
    const auto videos = stream_->videoTracks();
    const auto* track = videos.empty() ? nullptr : dynamic_cast<const GstTrack*>(videos.front().get());
    hub_ = track ? track->hub() : nullptr;
    if (!hub_)
        return;
    token_ = hub_->subscribe([this, pending = pending_](GstSample* sample) {
        // The exchange returns the old value, so one step both tests and claims the slot.
        if (pending->exchange(true))
            return;
        QVideoFrame frame = toVideoFrame(sample);
        // Runs while the renderer is alive: detach() waits for this consumer.
        onUiThread(this, [this, pending, frame] {
            // Cleared before show, so even a sample that gave an invalid frame lets the next one
            // in.
            pending->store(false);
            show(frame);
        });
    });
}

void GstVideoRenderer::setVideoSink(QObject* sink)
{
    auto* videoSink = qobject_cast<QVideoSink*>(sink);
    if (sink_ == videoSink)
        return;
    sink_ = videoSink;
    Q_EMIT videoSinkChanged();
}

QCoro::Task<void> GstVideoRenderer::dispose()
{
    // Goes first: show tests stream_, so a frame still queued cannot overwrite the blank one set
    // below.
    setStream(nullptr);
    if (sink_)
        sink_->setVideoFrame({});
    co_return;
}

void GstVideoRenderer::detach()
{
    if (hub_)
        hub_->unsubscribe(token_);
    hub_.reset();
    pending_->store(false);
}

void GstVideoRenderer::show(const QVideoFrame& frame)
{
    if (sink_ && frame.isValid() && stream_)
        sink_->setVideoFrame(frame);
}

} // namespace tessaly::plugins::gst
