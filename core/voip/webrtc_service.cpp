/*
 * Drives a call's connection from local capture to exchanged session descriptions and incoming
 * media. Offers and answers both start in prepareLocalMedia, which makes the connection, captures
 * media and adds the tracks. Remote candidates that come too early wait in a queue, which is
 * drained once a remote description is in place. Engine events return through the signals
 * connected in listenTo and are dropped unless they come from the current connection. A coroutine
 * can be overtaken at a co_await, so the longer ones carry a Step and compare it with generation_
 * and peerConnection_ before going on.
 */
#include "core/voip/webrtc_service.h"

#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/voip/call_errors.h"
#include "core/voip/turn_credentials_service.h"
#include "core/voip/voip_diag.h"
#include "platform/plugins/webrtc_plugin.h"

namespace tessaly::core {

namespace {

using Json = nlohmann::ordered_json;
using plugins::IceCandidate;
using plugins::IceConnectionState;
using plugins::MediaStreamPtr;
using plugins::PeerConnectionPtr;
using plugins::PeerConnectionState;
using plugins::SessionDescription;

// Audio is asked for in both kinds of call; a voice call differs only in having
// offerToReceiveVideo false.
Json descriptionConstraints(bool video)
{
    return {{"offerToReceiveAudio", true}, {"offerToReceiveVideo", video}};
}

} // namespace

WebRTCService& WebRTCService::instance()
{
    // Allocated once and never deleted, so no destructor runs at process exit while other static
    // objects are being torn down.
    static WebRTCService* service = new WebRTCService;
    return *service;
}

void WebRTCService::setEngine(plugins::WebRtcPlugin* engine)
{
    // The engine is not owned and must outlive its use here. Renderers belong to the engine that
    // made them, so both are replaced and initialized_ is cleared, which makes the next
    // initialize() prepare the new pair. With a null engine both renderers stay null.
    engine_ = engine;
    localRenderer_.reset();
    remoteRenderer_.reset();
    initialized_ = false;
    if (engine_) {
        localRenderer_ = engine_->createRenderer();
        remoteRenderer_ = engine_->createRenderer();
    }
}

void WebRTCService::setIceServersSource(IceServersSource source)
{
    iceServers_ = std::move(source);
}

plugins::WebRtcPlugin& WebRTCService::engine() const
{
    // A missing engine and one that reports itself unavailable end in the same exception, so
    // callers can use the returned reference without a test.
    if (!engine_ || !engine_->isAvailable())
        throw plugins::MediaEngineError::notSupported(QStringLiteral("No WebRTC engine on this machine"));
    return *engine_;
}

QCoro::Task<void> WebRTCService::initialize()
{
    if (initialized_)
        co_return;
    try {
        // Called only for its exception: without an engine the renderers are null and the next
        // lines would dereference them.
        engine();
        co_await localRenderer_->initialize();
        co_await remoteRenderer_->initialize();
        // Set only after both renderers succeeded, so a failure in either leaves it false and the
        // next call tries both again.
        initialized_ = true;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("❌ Call renderers failed: ") + QString::fromUtf8(error.what()));
        throw;
    }
}

QCoro::Task<Json> WebRTCService::buildIceConfiguration()
{
    Json servers = TurnCredentialsService::instance().hosts().fixedIceServers();
    // The relay entry is optional. If fetching it throws, push_back is not reached and the list
    // keeps just the fixed servers, so the call still gets a configuration.
    try {
        if (iceServers_) {
            servers.push_back(co_await iceServers_());
        } else {
            const TurnCredentials credentials = co_await TurnCredentialsService::instance().getCredentials();
            servers.push_back(credentials.toIceServer());
        }
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ No relay for this call, STUN only: ") + QString::fromUtf8(error.what()));
    }
    co_return Json{{"iceServers", servers}, {"sdpSemantics", "unified-plan"}, {"iceCandidatePoolSize", 10}};
}

QCoro::Task<PeerConnectionPtr> WebRTCService::createPeerConnection()
{
    // Candidates queued for this call stay: a callee gets them before it answers.
    remoteDescriptionSet_ = false;
    Json configuration = co_await buildIceConfiguration();
    PeerConnectionPtr connection = co_await engine().createPeerConnection(std::move(configuration));
    // Events raised before prepareLocalMedia stores this connection in peerConnection_ fail the
    // mine() test and are dropped.
    listenTo(connection);
    co_return connection;
}

void WebRTCService::listenTo(const PeerConnectionPtr& connection)
{
    plugins::PeerConnection* raw = connection.get();
    // The raw pointer is only compared, never dereferenced, and does not keep the connection
    // alive. Once hangUp has emptied peerConnection_, late events from the old connection no
    // longer match.
    const auto mine = [this, raw] { return peerConnection_.get() == raw; };
    connect(raw, &plugins::PeerConnection::iceCandidateGathered, this, [this, mine](IceCandidate candidate) {
        // In WebRTC an empty candidate marks the end of gathering and holds no address to send to
        // the peer.
        if (!mine() || candidate.candidate.trimmed().isEmpty())
            return;
        if (candidate.candidate.contains(QLatin1StringView(" typ relay")))
            debugConsole(QStringLiteral("🔁 Relay candidate gathered: TURN works"));
        if (onIceCandidate)
            onIceCandidate(std::move(candidate));
    });
    connect(raw, &plugins::PeerConnection::connectionStateChanged, this, [this, mine](PeerConnectionState state) {
        if (mine())
            handleConnectionState(state);
    });
    connect(raw, &plugins::PeerConnection::iceConnectionStateChanged, this, [this, mine](IceConnectionState state) {
        if (mine())
            handleIceState(state);
    });
    connect(raw, &plugins::PeerConnection::trackAdded, this, [this, mine](plugins::TrackEvent event) {
        if (mine())
            spawn(handleRemoteTrack(std::move(event)));
    });
    connect(raw, &plugins::PeerConnection::streamAdded, this, [this, mine](MediaStreamPtr stream) {
        if (mine())
            spawn(handleRemoteStream(std::move(stream)));
    });
}

bool WebRTCService::isCurrent(const Step& step) const
{
    // Example: a step holding generation 4 goes stale when hangUp raises generation_ to 5 and
    // empties peerConnection_.
    return step.generation == generation_ && step.connection == peerConnection_;
}

void WebRTCService::check(const Step& step) const
{
    // Meant to follow a co_await, before any member is touched: the exception ends the overtaken
    // coroutine there, so it cannot write into the state of a newer call.
    if (!isCurrent(step))
        throw CallStateError(QStringLiteral("Call ended"));
}

QCoro::Task<WebRTCService::Step> WebRTCService::prepareLocalMedia(bool video)
{
    // Raising the generation overtakes whatever is still running. If it was 4, this run owns 5,
    // and an earlier run holding 4 throws at its next check.
    const int generation = ++generation_;
    audioEnabled_ = true;
    videoEnabled_ = video;
    // A video call starts on the loudspeaker, a voice call does not.
    speakerOn_ = video;
    co_await initialize();
    if (generation != generation_)
        throw CallStateError(QStringLiteral("Call ended"));
    PeerConnectionPtr connection = co_await createPeerConnection();
    // No Step exists yet, so the generation alone is compared. The new connection is known only to
    // this coroutine and hangUp could not reach it, so it has to be closed here.
    if (generation != generation_) {
        co_await connection->close();
        throw CallStateError(QStringLiteral("Call ended"));
    }
    // Stored before the capture, which may wait on the user, so that a hangUp in the meantime
    // finds the connection and closes it.
    peerConnection_ = connection;
    const Step step{generation, connection};
    MediaStreamPtr stream;
    try {
        stream = co_await getUserMedia(video);
    } catch (const plugins::MediaEngineError& refusal) {
        // Told apart from the engine's other refusals, so the peer hears why.
        throw LocalMediaError(refusal);
    }
    // The stream is not in localStream_ yet, so an overtaken run must release it itself or the
    // microphone and camera would stay in use.
    if (!isCurrent(step)) {
        co_await releaseStream(stream);
        throw CallStateError(QStringLiteral("Call ended"));
    }
    localStream_ = stream;
    co_await applyAudioRouting(video);
    check(step);
    std::vector<plugins::MediaTrackPtr> tracks = stream->audioTracks();
    for (const plugins::MediaTrackPtr& track : stream->videoTracks())
        tracks.push_back(track);
    for (const plugins::MediaTrackPtr& track : tracks) {
        track->setEnabled(true);
        co_await connection->addTrack(track, stream);
        // Checked after each track, so a hangUp in the middle of the loop keeps further tracks
        // from being added to a closed connection.
        check(step);
    }
    if (localRenderer_)
        localRenderer_->setStream(stream);
    if (onLocalStream)
        onLocalStream(stream);
    co_return step;
}

QCoro::Task<SessionDescription> WebRTCService::createOffer(bool video)
{
    const Step step = co_await prepareLocalMedia(video);
    SessionDescription offer = co_await step.connection->createOffer(descriptionConstraints(video));
    check(step);
    // Setting the local description lets the engine gather candidates, so onIceCandidate can fire
    // before the caller has received the offer.
    co_await step.connection->setLocalDescription(offer);
    check(step);
    videoEnabled_ = video;
    co_return offer;
}

QCoro::Task<SessionDescription> WebRTCService::createAnswer(SessionDescription offer, bool video)
{
    const Step step = co_await prepareLocalMedia(video);
    // The offer has to be applied before createAnswer below, because an answer is made in reply to
    // the remote description.
    co_await step.connection->setRemoteDescription(std::move(offer));
    check(step);
    // Set before the drain, which returns without doing anything while the flag is false.
    remoteDescriptionSet_ = true;
    co_await drainPendingIceCandidates();
    check(step);
    SessionDescription answer = co_await step.connection->createAnswer(descriptionConstraints(video));
    check(step);
    co_await step.connection->setLocalDescription(answer);
    check(step);
    videoEnabled_ = video;
    co_return answer;
}

QCoro::Task<void> WebRTCService::setRemoteDescription(SessionDescription description)
{
    // If the engine refuses the description, the exception leaves before the flag is set and later
    // candidates keep queueing. Without a connection nothing is applied, and the drain below
    // leaves the queue as it is.
    if (PeerConnectionPtr connection = peerConnection_)
        co_await connection->setRemoteDescription(std::move(description));
    remoteDescriptionSet_ = true;
    co_await drainPendingIceCandidates();
}

QCoro::Task<void> WebRTCService::addIceCandidate(IceCandidate candidate)
{
    if (candidate.candidate.trimmed().isEmpty())
        co_return;
    PeerConnectionPtr connection = peerConnection_;
    // WebRTC refuses a candidate while there is no remote description. The queue also covers the
    // time before a connection exists, when a callee has not answered yet.
    if (!connection || !remoteDescriptionSet_) {
        pendingRemoteCandidates_.push_back(std::move(candidate));
        debugConsole(QStringLiteral("🧊 Remote candidate queued until the remote description"));
        co_return;
    }
    // One refused candidate does not end the call, since another may still give a working path.
    try {
        co_await connection->addCandidate(std::move(candidate));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Remote candidate not added: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> WebRTCService::drainPendingIceCandidates()
{
    PeerConnectionPtr connection = peerConnection_;
    if (!connection || !remoteDescriptionSet_)
        co_return;
    // Taken out in one move before the first wait, so a candidate queued meanwhile cannot
    // invalidate the loop and a second drain does not add the same ones again.
    std::vector<IceCandidate> queued = std::exchange(pendingRemoteCandidates_, {});
    for (IceCandidate& candidate : queued) {
        try {
            co_await connection->addCandidate(std::move(candidate));
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ Queued candidate not added: ") + QString::fromUtf8(error.what()));
        }
    }
    // The elements were moved from, but the vector keeps its size, so this still counts the
    // candidates taken from the queue.
    if (!queued.empty())
        debugConsole(QStringLiteral("🧊 %1 queued candidates added").arg(queued.size()));
}

QCoro::Task<std::optional<SessionDescription>> WebRTCService::answerRenegotiation(SessionDescription offer,
                                                                                  bool video)
{
    if (!peerConnection_)
        co_return std::nullopt;
    // Takes the current generation without raising it: renegotiation belongs to the running call
    // and keeps its connection and local media. A hangUp during the waits still makes the step
    // stale.
    const Step step{generation_, peerConnection_};
    try {
        co_await step.connection->setRemoteDescription(std::move(offer));
        check(step);
        remoteDescriptionSet_ = true;
        co_await drainPendingIceCandidates();
        SessionDescription answer = co_await step.connection->createAnswer(descriptionConstraints(video));
        check(step);
        co_await step.connection->setLocalDescription(answer);
        check(step);
        co_return answer;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Renegotiation not answered: ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<SessionDescription>> WebRTCService::restartIce()
{
    if (!peerConnection_)
        co_return std::nullopt;
    const Step step{generation_, peerConnection_};
    try {
        Json constraints = descriptionConstraints(videoEnabled_);
        // Makes the engine put new ICE credentials in the offer, so network paths are gathered and
        // tested afresh while the connection and its tracks stay.
        constraints["iceRestart"] = true;
        SessionDescription offer = co_await step.connection->createOffer(std::move(constraints));
        check(step);
        co_await step.connection->setLocalDescription(offer);
        check(step);
        co_return offer;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ ICE restart unavailable: ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

void WebRTCService::handleConnectionState(PeerConnectionState state)
{
    voipDiag("PC_STATE", plugins::stateName(state));
    // Without an argument this sends the present speakerOn_ choice to the engine again. It is
    // spawned, so the listener below is told without waiting for it.
    if (state == PeerConnectionState::connected)
        spawn(applyAudioRouting());
    if (onConnectionState)
        onConnectionState(state);
}

void WebRTCService::handleIceState(IceConnectionState state)
{
    voipDiag("ICE_STATE", plugins::stateName(state));
    // ICE states are translated into connection states for the same listener. Since
    // handleConnectionState reports there too, onConnectionState can hear "connected" more than
    // once per call and must accept repeats. A state not matched below is only logged.
    std::optional<PeerConnectionState> told;
    if (state == IceConnectionState::connected || state == IceConnectionState::completed) {
        spawn(applyAudioRouting());
        told = PeerConnectionState::connected;
    } else if (state == IceConnectionState::disconnected) {
        told = PeerConnectionState::disconnected;
    } else if (state == IceConnectionState::failed) {
        told = PeerConnectionState::failed;
    }
    if (told && onConnectionState)
        onConnectionState(*told);
}

QCoro::Task<void> WebRTCService::handleRemoteTrack(plugins::TrackEvent event)
{
    const plugins::MediaTrackPtr track = event.track;
    voipDiag("REMOTE_TRACK",
         QStringLiteral("kind=") + track->kind() + QStringLiteral(" streams=") + QString::number(event.streams.size()));
    track->setEnabled(true);
    if (track->kind() == u"audio") {
        // Best effort: an engine that cannot set the volume must not keep the track from being
        // attached.
        try {
            co_await engine().setVolume(track, 1.0);
        } catch (const std::exception&) {
        }
    }
    if (!event.streams.empty()) {
        const MediaStreamPtr& stream = event.streams.front();
        // The first stream to arrive is adopted and tracks from others are gathered into it.
        // Example: audio comes in stream "a", then video in stream "b"; the video track is added
        // to "a", so the renderer has both. A later track of "a" itself needs no adding.
        if (!remoteStream_)
            remoteStream_ = stream;
        else if (remoteStream_->id() != stream->id())
            remoteStream_->addTrack(track);
    } else {
        // A track can arrive without any stream. It then goes into the existing one or a locally
        // made container; if that cannot be created, the track is not shown.
        if (!remoteStream_) {
            try {
                remoteStream_ = co_await engine().createLocalMediaStream(QStringLiteral("remote"));
            } catch (const std::exception& error) {
                debugConsole(QStringLiteral("⚠️ No stream for the remote tracks: ") + QString::fromUtf8(error.what()));
            }
        }
        if (remoteStream_)
            remoteStream_->addTrack(track);
    }
    if (remoteStream_) {
        for (const plugins::MediaTrackPtr& own : remoteStream_->audioTracks())
            own->setEnabled(true);
        for (const plugins::MediaTrackPtr& own : remoteStream_->videoTracks())
            own->setEnabled(true);
        showRemoteStream();
    }
}

// It waits for nothing; the closing co_return is what makes it a coroutine that spawn can run like
// handleRemoteTrack.
QCoro::Task<void> WebRTCService::handleRemoteStream(MediaStreamPtr stream)
{
    const auto audio = stream->audioTracks();
    const auto video = stream->videoTracks();
    voipDiag("REMOTE_STREAM_ADDED", QStringLiteral("tracks=") + QString::number(audio.size() + video.size()));
    for (const auto* tracks : {&audio, &video})
        for (const plugins::MediaTrackPtr& track : *tracks)
            track->setEnabled(true);
    // A stream already adopted or assembled by handleRemoteTrack is kept, so tracks gathered there
    // are not lost.
    if (!remoteStream_)
        remoteStream_ = stream;
    showRemoteStream();
    co_return;
}

void WebRTCService::showRemoteStream()
{
    // Runs after each track or stream event, so onRemoteStream may get the same stream several
    // times as it fills.
    if (remoteRenderer_)
        remoteRenderer_->setStream(remoteStream_);
    if (onRemoteStream)
        onRemoteStream(remoteStream_);
}

} // namespace tessaly::core
