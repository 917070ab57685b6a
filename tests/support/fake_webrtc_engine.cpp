/*
 * Imitates a WebRTC engine without real media: calls log their arguments, hand out fake objects
 * and change plain fields that tests read. Asynchronous operations pass through the engine's
 * checkpoint under their own name, where a test can hold them or make them fail. Arguments that
 * are logged as requests are logged before the checkpoint and effects follow it, so a held or
 * failed call shows as asked for but not done. Renderers, senders and connections use the engine
 * directly and must not outlive it, while tracks and streams also work without one.
 */
#include "tests/support/fake_webrtc_engine.h"

#include "tests/support/next_signal.h"

#include <algorithm>

namespace tessaly::testing {

using plugins::MediaEngineError;
using plugins::MediaStreamPtr;
using plugins::MediaTrackPtr;
using plugins::SessionDescription;

namespace {

QCoro::Task<void> passIf(FakeWebRtcEngine* engine, QString operation)
{
    if (engine)
        co_await engine->checkpoint(std::move(operation));
}

// A kind is wanted unless it is missing, null or false: {"audio": true, "video": {"width": 640}}
// asks for both, {"video": false} for neither.
bool asked(const nlohmann::ordered_json& constraints, const char* kind)
{
    const auto it = constraints.find(kind);
    return it != constraints.end() && !(it->is_boolean() && !it->get<bool>()) && !it->is_null();
}

} // namespace

void FakeMediaTrack::setEnabled(bool enabled)
{
    // Not a coroutine, so it cannot be held; a flag on the track makes it fail, and isEnabled then
    // keeps its value.
    if (failSetEnabled)
        throw MediaEngineError::invalidState(QStringLiteral("track refuses"));
    isEnabled = enabled;
}

QCoro::Task<void> FakeMediaTrack::stop()
{
    co_await passIf(engine_, QStringLiteral("stop"));
    stopped = true;
}

QCoro::Task<void> FakeMediaTrack::switchCamera()
{
    co_await passIf(engine_, QStringLiteral("switchCamera"));
    ++cameraSwitches;
}

QCoro::Task<QByteArray> FakeMediaTrack::captureFrame()
{
    co_await passIf(engine_, QStringLiteral("captureFrame"));
    // Looked at after the checkpoint, so a track stopped while this call was held yields an empty
    // array and the frame is not counted.
    if (stopped || trackKind != QStringLiteral("video"))
        co_return QByteArray();
    ++framesCaptured;
    // A copy: QCoro moves from what co_return names.
    QByteArray frame = stillFrame;
    co_return frame;
}

void FakeMediaStream::addTrack(MediaTrackPtr track)
{
    // This call is synchronous, so only failing applies to it; holding its name has no effect.
    if (engine_ && engine_->failing.contains(QStringLiteral("addStreamTrack")))
        throw MediaEngineError::operationFailed(QStringLiteral("addStreamTrack"));
    tracks.push_back(std::move(track));
}

QCoro::Task<void> FakeMediaStream::dispose()
{
    co_await passIf(engine_, QStringLiteral("dispose"));
    disposed = true;
}

std::vector<MediaTrackPtr> FakeMediaStream::ofKind(const QString& kind) const
{
    std::vector<MediaTrackPtr> found;
    std::copy_if(tracks.begin(), tracks.end(), std::back_inserter(found),
                 [&kind](const MediaTrackPtr& track) { return track->kind() == kind; });
    return found;
}

QCoro::Task<void> FakeVideoRenderer::initialize()
{
    co_await engine_.checkpoint(QStringLiteral("initialize"));
    ++initializations;
}

void FakeVideoRenderer::setVideoSink(QObject* sink)
{
    // Stores the new sink and compares it with the old one in one step, so setting the same sink
    // again emits nothing.
    if (std::exchange(sink_, sink) != sink)
        Q_EMIT videoSinkChanged();
}

QCoro::Task<void> FakeVideoRenderer::dispose()
{
    co_await engine_.checkpoint(QStringLiteral("dispose"));
    shown.reset();
    disposed = true;
}

QCoro::Task<void> FakeRtpSender::replaceTrack(MediaTrackPtr track)
{
    co_await engine_.checkpoint(QStringLiteral("replaceTrack"));
    current = std::move(track);
    ++replacements;
}

QCoro::Task<SessionDescription> FakePeerConnection::createOffer(nlohmann::ordered_json constraints)
{
    offerConstraints.push_back(constraints);
    co_await engine_.checkpoint(QStringLiteral("createOffer"));
    // A missing iceRestart counts as false. The constraints must be a JSON object, as value throws
    // on any other kind, null included.
    if (constraints.value("iceRestart", false) && !engine_.iceRestartSupported)
        throw MediaEngineError::notSupported(QStringLiteral("ICE restart"));
    co_return SessionDescription{QStringLiteral("offer"), engine_.offerSdp};
}

QCoro::Task<SessionDescription> FakePeerConnection::createAnswer(nlohmann::ordered_json constraints)
{
    answerConstraints.push_back(constraints);
    co_await engine_.checkpoint(QStringLiteral("createAnswer"));
    // Checked after the checkpoint, so a remote offer set while this call was held still counts.
    if (!remoteDescription)
        throw MediaEngineError::invalidState(QStringLiteral("no remote offer"));
    co_return SessionDescription{QStringLiteral("answer"), engine_.answerSdp};
}

QCoro::Task<void> FakePeerConnection::setLocalDescription(SessionDescription description)
{
    co_await engine_.checkpoint(QStringLiteral("setLocalDescription"));
    localDescription = std::move(description);
}

QCoro::Task<void> FakePeerConnection::setRemoteDescription(SessionDescription description)
{
    co_await engine_.checkpoint(QStringLiteral("setRemoteDescription"));
    remoteDescription = std::move(description);
}

QCoro::Task<void> FakePeerConnection::addCandidate(plugins::IceCandidate candidate)
{
    co_await engine_.checkpoint(QStringLiteral("addCandidate"));
    // Enforces the order of calls: a candidate that comes before the remote description is refused
    // and not recorded.
    if (!remoteDescription)
        throw MediaEngineError::invalidState(QStringLiteral("candidate before remote description"));
    candidates.push_back(std::move(candidate));
}

QCoro::Task<plugins::RtpSenderPtr> FakePeerConnection::addTrack(MediaTrackPtr track, MediaStreamPtr stream)
{
    co_await engine_.checkpoint(QStringLiteral("addTrack"));
    addedTracks.emplace_back(track, stream);
    auto sender = std::make_shared<FakeRtpSender>(track, engine_);
    // The list shares the sender returned to the caller, so a later replaceTrack on it is visible
    // to the test here.
    fakeSenders.push_back(sender);
    co_return sender;
}

std::vector<plugins::RtpSenderPtr> FakePeerConnection::senders() const
{
    return {fakeSenders.begin(), fakeSenders.end()};
}

QCoro::Task<void> FakePeerConnection::close()
{
    co_await engine_.checkpoint(QStringLiteral("close"));
    closed = true;
}

FakeWebRtcEngine::FakeWebRtcEngine() : gates_(std::make_unique<FakeEngineGates>()) {}

FakeWebRtcEngine::~FakeWebRtcEngine() = default;

void FakeWebRtcEngine::release(const QString& operation)
{
    // Must come before the signal: a waiting checkpoint opens its gate only once its operation is
    // no longer in held.
    held.remove(operation);
    Q_EMIT gates_->released(operation);
}

QCoro::Task<void> FakeWebRtcEngine::checkpoint(QString operation)
{
    if (held.contains(operation)) {
        // Recorded and announced before suspending, so a test can tell that the call has arrived
        // and is waiting.
        gates_->waiting.insert(operation);
        Q_EMIT gates_->reached(operation);
        auto gate = std::make_shared<OnceGate>();
        // Every release reaches every waiter, hence the check on held: releasing "close" leaves a
        // held "createOffer" waiting. The gate is the connection's context and is captured as a
        // raw pointer, so the connection does not keep it alive and ends with it.
        QObject::connect(gates_.get(), &FakeEngineGates::released, gate.get(), [this, operation, g = gate.get()] {
            if (!held.contains(operation))
                g->open();
        });
        co_await gateOpens(gate);
        gates_->waiting.remove(operation);
    }
    // Tested after the gate, so a test can hold a call, add its name to failing and then release
    // it to fail midway.
    if (failing.contains(operation))
        throw MediaEngineError::operationFailed(operation);
}

QString FakeWebRtcEngine::nextId(const QString& prefix)
{
    // One counter serves all prefixes: a first capture of audio and video gives stream-1, mic-2
    // and camera-3.
    return prefix + QString::number(++ids_);
}

QCoro::Task<plugins::PeerConnectionPtr> FakeWebRtcEngine::createPeerConnection(nlohmann::ordered_json configuration)
{
    co_await checkpoint(QStringLiteral("createPeerConnection"));
    auto connection = std::make_shared<FakePeerConnection>(*this, std::move(configuration));
    connections.push_back(connection);
    // A copy: QCoro moves from what co_return names.
    co_return connection;
}

// The reference parameters, one bound to a temporary, stay valid because the callers await this
// coroutine within the same expression.
QCoro::Task<MediaStreamPtr> FakeWebRtcEngine::capture(nlohmann::ordered_json constraints,
                                                      std::deque<std::optional<MediaEngineError>>& failures,
                                                      const QString& videoPrefix)
{
    // Each capture uses up one entry, and an empty optional means success: {nullopt, error} lets
    // the first pass and fails the second. Once the queue is empty, captures succeed.
    if (!failures.empty()) {
        // Copied, because pop_front destroys the element that front refers to.
        const std::optional<MediaEngineError> failure = failures.front();
        failures.pop_front();
        if (failure)
            throw *failure;
    }
    auto stream = std::make_shared<FakeMediaStream>(nextId(QStringLiteral("stream-")), this);
    if (asked(constraints, "audio"))
        stream->tracks.push_back(std::make_shared<FakeMediaTrack>(QStringLiteral("audio"), nextId(QStringLiteral("mic-")), this));
    if (asked(constraints, "video")) {
        auto camera = std::make_shared<FakeMediaTrack>(QStringLiteral("video"), nextId(videoPrefix), this);
        camera->stillFrame = cameraPicture;
        stream->tracks.push_back(std::move(camera));
    }
    capturedStreams.push_back(stream);
    co_return stream;
}

QCoro::Task<MediaStreamPtr> FakeWebRtcEngine::getUserMedia(nlohmann::ordered_json constraints)
{
    userMediaRequests.push_back(constraints);
    // A failure raised here leaves userMediaFailures untouched, as its entries are consumed only
    // in capture.
    co_await checkpoint(QStringLiteral("getUserMedia"));
    co_return co_await capture(std::move(constraints), userMediaFailures, QStringLiteral("camera-"));
}

QCoro::Task<MediaStreamPtr> FakeWebRtcEngine::getDisplayMedia(nlohmann::ordered_json constraints)
{
    displayMediaRequests.push_back(constraints);
    co_await checkpoint(QStringLiteral("getDisplayMedia"));
    co_return co_await capture(std::move(constraints), displayMediaFailures, QStringLiteral("screen-"));
}

QCoro::Task<MediaStreamPtr> FakeWebRtcEngine::createLocalMediaStream(QString label)
{
    co_await checkpoint(QStringLiteral("createLocalMediaStream"));
    co_return std::make_shared<FakeMediaStream>(nextId(label + QLatin1Char('-')), this);
}

std::unique_ptr<plugins::VideoRenderer> FakeWebRtcEngine::createRenderer()
{
    auto renderer = std::make_unique<FakeVideoRenderer>(*this);
    // The caller owns the renderer; the engine notes only its address.
    renderers.emplace_back(renderer.get());
    return renderer;
}

QCoro::Task<void> FakeWebRtcEngine::setSpeakerphoneOn(bool on)
{
    speakerphoneRequests.push_back(on);
    co_await checkpoint(QStringLiteral("setSpeakerphoneOn"));
}

QCoro::Task<void> FakeWebRtcEngine::setVolume(MediaTrackPtr track, double volume)
{
    // The request itself is the whole effect: nothing is applied to the track.
    volumeRequests.emplace_back(track, volume);
    co_await checkpoint(QStringLiteral("setVolume"));
}

} // namespace tessaly::testing
