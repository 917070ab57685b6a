#pragma once

#include "platform/plugins/desktop/webrtc/frame_hub.h"
#include "platform/plugins/desktop/webrtc/gst_support.h"
#include "platform/plugins/webrtc_media.h"

#include <functional>
#include <memory>
#include <vector>

namespace tessaly::plugins::gst {

// Where a local track takes its media from.
struct CaptureSource {
    enum class Origin { microphone, camera, screen, testAudio, testVideo, testScreen };
    Origin origin = Origin::testAudio;
    std::shared_ptr<GstDevice> device; // microphone and camera
    int pattern = 0; // test video
    int width = 640;
    int height = 480;
    int frameRate = 30;

    bool isAudio() const { return origin == Origin::microphone || origin == Origin::testAudio; }
};

// A track whose raw media other parts of the engine can take.
class GstTrack : public MediaStreamTrack {
public:
    // Null for a track that only plays (remote audio).
    virtual std::shared_ptr<FrameHub> hub() const = 0;
    QCoro::Task<QByteArray> captureFrame() override;
};

// A track captured on this machine, with a pipeline of its own that ends in
// its hub; a sender or renderer takes the raw frames from there.
class GstLocalTrack final : public GstTrack {
public:
    using NextCamera = std::function<CaptureSource(const CaptureSource&)>;

    // Raises NotReadableError when the source will not start.
    GstLocalTrack(CaptureSource source, QString id, NextCamera nextCamera);
    ~GstLocalTrack() override;

    QString id() const override { return id_; }
    QString kind() const override;
    bool enabled() const override { return hub_->enabled(); }
    void setEnabled(bool enabled) override { hub_->setEnabled(enabled); }
    QCoro::Task<void> stop() override;
    QCoro::Task<void> switchCamera() override;
    std::shared_ptr<FrameHub> hub() const override { return hub_; }

private:
    void play();
    void halt();

    CaptureSource source_;
    QString id_;
    NextCamera nextCamera_;
    std::shared_ptr<FrameHub> hub_ = std::make_shared<FrameHub>();
    Ref<GstElement> pipeline_;
};

// A track of the peer. Video ends in a hub inside the connection's pipeline;
// audio plays through a volume element there.
class GstRemoteTrack final : public GstTrack {
public:
    GstRemoteTrack(QString kind, QString id, std::shared_ptr<FrameHub> hub, GstElement* volume);

    QString id() const override { return id_; }
    QString kind() const override { return kind_; }
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> switchCamera() override;
    std::shared_ptr<FrameHub> hub() const override { return hub_; }
    void setVolume(double volume);

private:
    void applyVolume();

    QString kind_;
    QString id_;
    std::shared_ptr<FrameHub> hub_;
    Ref<GstElement> volume_;
    bool enabled_ = true;
    bool stopped_ = false;
    double level_ = 1.0;
};

class GstStream final : public MediaStream {
public:
    explicit GstStream(QString id) : id_(std::move(id)) {}

    QString id() const override { return id_; }
    std::vector<MediaTrackPtr> audioTracks() const override { return ofKind(QStringLiteral("audio")); }
    std::vector<MediaTrackPtr> videoTracks() const override { return ofKind(QStringLiteral("video")); }
    void addTrack(MediaTrackPtr track) override;
    QCoro::Task<void> dispose() override;

private:
    std::vector<MediaTrackPtr> ofKind(const QString& kind) const;

    QString id_;
    std::vector<MediaTrackPtr> tracks_;
};

} // namespace tessaly::plugins::gst
