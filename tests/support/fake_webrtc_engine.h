#pragma once

#include "platform/plugins/webrtc_plugin.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace tessaly::testing {

class FakeWebRtcEngine;

class FakeMediaTrack final : public plugins::MediaStreamTrack {
public:
    FakeMediaTrack(QString kind, QString id, FakeWebRtcEngine* engine = nullptr)
        : trackKind(std::move(kind)), trackId(std::move(id)), engine_(engine)
    {
    }

    QString trackKind;
    QString trackId;
    bool isEnabled = true;
    bool stopped = false;
    int cameraSwitches = 0;
    bool failSetEnabled = false;
    // What captureFrame hands over: the still picture a test camera shows.
    QByteArray stillFrame;
    int framesCaptured = 0;

    QString id() const override { return trackId; }
    QString kind() const override { return trackKind; }
    bool enabled() const override { return isEnabled; }
    void setEnabled(bool enabled) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> switchCamera() override;
    QCoro::Task<QByteArray> captureFrame() override;

private:
    FakeWebRtcEngine* engine_;
};

class FakeMediaStream final : public plugins::MediaStream {
public:
    explicit FakeMediaStream(QString id, FakeWebRtcEngine* engine = nullptr) : streamId(std::move(id)), engine_(engine) {}

    QString streamId;
    std::vector<plugins::MediaTrackPtr> tracks;
    bool disposed = false;

    QString id() const override { return streamId; }
    std::vector<plugins::MediaTrackPtr> audioTracks() const override { return ofKind(QStringLiteral("audio")); }
    std::vector<plugins::MediaTrackPtr> videoTracks() const override { return ofKind(QStringLiteral("video")); }
    void addTrack(plugins::MediaTrackPtr track) override;
    QCoro::Task<void> dispose() override;

private:
    std::vector<plugins::MediaTrackPtr> ofKind(const QString& kind) const;

    FakeWebRtcEngine* engine_;
};

class FakeVideoRenderer final : public plugins::VideoRenderer {
public:
    explicit FakeVideoRenderer(FakeWebRtcEngine& engine) : engine_(engine) {}

    int initializations = 0;
    bool disposed = false;
    bool failInitialize = false;
    plugins::MediaStreamPtr shown;

    QCoro::Task<void> initialize() override;
    void setStream(plugins::MediaStreamPtr stream) override { shown = std::move(stream); }
    plugins::MediaStreamPtr stream() const override { return shown; }
    QObject* videoSink() const override { return sink_; }
    void setVideoSink(QObject* sink) override;
    QCoro::Task<void> dispose() override;

private:
    FakeWebRtcEngine& engine_;
    QObject* sink_ = nullptr;
};

class FakeRtpSender final : public plugins::RtpSender {
public:
    FakeRtpSender(plugins::MediaTrackPtr track, FakeWebRtcEngine& engine) : current(std::move(track)), engine_(engine) {}

    plugins::MediaTrackPtr current;
    int replacements = 0;

    plugins::MediaTrackPtr track() const override { return current; }
    QCoro::Task<void> replaceTrack(plugins::MediaTrackPtr track) override;

private:
    FakeWebRtcEngine& engine_;
};

// Records what the code under test asked of it. Events are raised by emitting
// the connection's signals from the test.
class FakePeerConnection final : public plugins::PeerConnection {
public:
    FakePeerConnection(FakeWebRtcEngine& engine, nlohmann::ordered_json configuration)
        : configuration(std::move(configuration)), engine_(engine)
    {
    }

    nlohmann::ordered_json configuration;
    std::vector<nlohmann::ordered_json> offerConstraints;
    std::vector<nlohmann::ordered_json> answerConstraints;
    std::optional<plugins::SessionDescription> localDescription;
    std::optional<plugins::SessionDescription> remoteDescription;
    std::vector<plugins::IceCandidate> candidates;
    std::vector<std::pair<plugins::MediaTrackPtr, plugins::MediaStreamPtr>> addedTracks;
    std::vector<std::shared_ptr<FakeRtpSender>> fakeSenders;
    bool closed = false;

    QCoro::Task<plugins::SessionDescription> createOffer(nlohmann::ordered_json constraints) override;
    QCoro::Task<plugins::SessionDescription> createAnswer(nlohmann::ordered_json constraints) override;
    QCoro::Task<void> setLocalDescription(plugins::SessionDescription description) override;
    QCoro::Task<void> setRemoteDescription(plugins::SessionDescription description) override;
    QCoro::Task<void> addCandidate(plugins::IceCandidate candidate) override;
    QCoro::Task<plugins::RtpSenderPtr> addTrack(plugins::MediaTrackPtr track, plugins::MediaStreamPtr stream) override;
    std::vector<plugins::RtpSenderPtr> senders() const override;
    QCoro::Task<void> close() override;

private:
    FakeWebRtcEngine& engine_;
};

// Holds operations named in `FakeWebRtcEngine::held` until the test releases them.
class FakeEngineGates : public QObject {
    Q_OBJECT
public:
    QSet<QString> waiting;

Q_SIGNALS:
    // An operation stopped at its hold.
    void reached(const QString& operation);
    void released(const QString& operation);
};

// A scriptable media engine for tests of the call services.
//
// Every operation passes a checkpoint under its name ("createPeerConnection",
// "getUserMedia", "getDisplayMedia", "createLocalMediaStream",
// "setSpeakerphoneOn", "setVolume", "createOffer", "createAnswer",
// "setLocalDescription", "setRemoteDescription", "addCandidate", "addTrack",
// "replaceTrack", "close", "initialize" and, for what the engine made,
// "stop", "switchCamera", "captureFrame", "addStreamTrack", "dispose"): a name in `failing` raises OperationError there, a name in
// `held` waits until release(). User media grant an audio track when "audio"
// is asked for and a video track when "video" is, unless the next entry of
// `userMediaFailures` raises instead.
class FakeWebRtcEngine final : public plugins::WebRtcPlugin {
public:
    FakeWebRtcEngine();
    ~FakeWebRtcEngine() override;

    QSet<QString> failing;
    QSet<QString> held;
    // Consumed one per request; an empty entry lets that request succeed.
    std::deque<std::optional<plugins::MediaEngineError>> userMediaFailures;
    std::deque<std::optional<plugins::MediaEngineError>> displayMediaFailures;
    bool iceRestartSupported = true;
    // The still picture every camera track made from here on shows.
    QByteArray cameraPicture;
    QString offerSdp = QStringLiteral("v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=fake offer\r\n");
    QString answerSdp = QStringLiteral("v=0\r\no=- 2 1 IN IP4 127.0.0.1\r\ns=fake answer\r\n");

    std::vector<std::shared_ptr<FakePeerConnection>> connections;
    std::vector<nlohmann::ordered_json> userMediaRequests;
    std::vector<nlohmann::ordered_json> displayMediaRequests;
    std::vector<std::shared_ptr<FakeMediaStream>> capturedStreams;
    std::vector<bool> speakerphoneRequests;
    std::vector<std::pair<plugins::MediaTrackPtr, double>> volumeRequests;
    std::vector<QPointer<FakeVideoRenderer>> renderers;

    FakeEngineGates& gates() { return *gates_; }
    bool isWaiting(const QString& operation) const { return gates_->waiting.contains(operation); }
    // Lets one held operation, and later ones of that name, go on.
    void release(const QString& operation);
    // Raises or waits as scripted for `operation`.
    QCoro::Task<void> checkpoint(QString operation);
    QString nextId(const QString& prefix);

    QCoro::Task<plugins::PeerConnectionPtr> createPeerConnection(nlohmann::ordered_json configuration) override;
    QCoro::Task<plugins::MediaStreamPtr> getUserMedia(nlohmann::ordered_json constraints) override;
    QCoro::Task<plugins::MediaStreamPtr> getDisplayMedia(nlohmann::ordered_json constraints) override;
    QCoro::Task<plugins::MediaStreamPtr> createLocalMediaStream(QString label) override;
    std::unique_ptr<plugins::VideoRenderer> createRenderer() override;
    QCoro::Task<void> setSpeakerphoneOn(bool on) override;
    QCoro::Task<void> setVolume(plugins::MediaTrackPtr track, double volume) override;

private:
    QCoro::Task<plugins::MediaStreamPtr> capture(nlohmann::ordered_json constraints,
                                                 std::deque<std::optional<plugins::MediaEngineError>>& failures,
                                                 const QString& videoPrefix);

    std::unique_ptr<FakeEngineGates> gates_;
    int ids_ = 0;
};

} // namespace tessaly::testing
