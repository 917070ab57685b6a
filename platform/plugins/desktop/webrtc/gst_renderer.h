#pragma once

#include "platform/plugins/desktop/webrtc/gst_media.h"
#include "platform/plugins/webrtc_media.h"

#include <QPointer>
#include <QVideoSink>
#include <atomic>
#include <memory>

namespace tessaly::plugins::gst {

// An I420 sample as a video frame; an invalid frame for anything else.
QVideoFrame toVideoFrame(GstSample* sample);

// Copies the I420 frames of a stream's first video track into a QVideoSink.
// Frames are converted on the streaming thread and shown on the UI thread; a
// frame that arrives while the previous one waits there is dropped.
class GstVideoRenderer final : public VideoRenderer {
public:
    ~GstVideoRenderer() override;

    QCoro::Task<void> initialize() override;
    void setStream(MediaStreamPtr stream) override;
    MediaStreamPtr stream() const override { return stream_; }
    QObject* videoSink() const override { return sink_; }
    // Anything but a QVideoSink shows nothing.
    void setVideoSink(QObject* sink) override;
    QCoro::Task<void> dispose() override;

private:
    void detach();
    void show(const QVideoFrame& frame);

    MediaStreamPtr stream_;
    std::shared_ptr<FrameHub> hub_;
    int token_ = 0;
    QPointer<QVideoSink> sink_;
    std::shared_ptr<std::atomic<bool>> pending_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace tessaly::plugins::gst
