/*
 * Runs both ends of a call in one process, passing descriptions and ICE candidates straight from
 * one side to the other in place of a signalling server. prepareSide must finish for both sides
 * before negotiate, since it makes the connection, attaches the signal handlers and adds the
 * captured tracks. A gathered candidate passes its side's `forwards` filter and reaches the peer,
 * which holds it in `early` until its remote description is applied. The handlers write state,
 * tracks and frames into the LoopbackSide, where awaitsMedia and describe read them.
 */
#include "tests/platform/plugins/webrtc_loopback.h"

#include "platform/plugins/desktop/desktop_plugins.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

namespace tessaly::testing {
namespace {

using plugins::IceCandidate;
using plugins::PeerConnection;
using plugins::PeerConnectionState;
using plugins::TrackEvent;

const nlohmann::ordered_json kReceiveBoth{{"offerToReceiveAudio", true}, {"offerToReceiveVideo", true}};
// The minimum sizes are given as strings, and they match the 640 by 480 pictures the tests wait
// for.
const nlohmann::ordered_json kCameraAndMicrophone{
    {"audio", true}, {"video", {{"facingMode", "user"}, {"mandatory", {{"minWidth", "640"}, {"minHeight", "480"}}}}}};

// A connection can take candidates only once it has a remote description. Those that come sooner
// are queued in order of arrival, and open hands them over.
void deliver(LoopbackSide& to, const IceCandidate& candidate)
{
    if (to.ready)
        to.connection->addCandidate(candidate);
    else
        to.early.push_back(candidate);
}

// The handlers keep a reference to `side`, so it must stay at the same address while it is
// connected. The side's own sink is the context object, so the connections end when the sink is
// destroyed.
void listen(LoopbackSide& side)
{
    QObject::connect(side.connection.get(), &PeerConnection::iceCandidateGathered, &side.sink,
                     [&side](const IceCandidate& candidate) {
                         // Recorded ahead of the filter, so `gathered` also counts candidates that
                         // are withheld from the peer.
                         side.gathered.push_back(candidate);
                         if (side.forwards(candidate))
                             deliver(*side.peer, candidate);
                     });
    QObject::connect(side.connection.get(), &PeerConnection::connectionStateChanged, &side.sink,
                     [&side](PeerConnectionState changed) { side.state = changed; });
    QObject::connect(side.connection.get(), &PeerConnection::trackAdded, &side.sink, [&side](const TrackEvent& event) {
        side.remoteTracks.push_back(event);
        // This needs a track that belongs to at least one stream, which holds here because
        // prepareSide passes `local` along with each track it adds.
        side.renderer->setStream(event.streams.front());
    });
    QObject::connect(&side.sink, &QVideoSink::videoFrameChanged, &side.sink, [&side](const QVideoFrame& frame) {
        ++side.frames;
        side.lastFrame = frame;
    });
    // The sink is handed over after its handler is connected, so the first picture is counted too.
    side.renderer->setVideoSink(&side.sink);
}

// The remote description is applied: candidates go straight to the connection.
void open(LoopbackSide& side)
{
    // The flag is set and the queue emptied before the loop, so a candidate delivered meanwhile
    // goes straight to the connection and cannot alter the list being walked. In a later
    // negotiation the queue is already empty and this does nothing.
    side.ready = true;
    for (const IceCandidate& candidate : std::exchange(side.early, {}))
        side.connection->addCandidate(candidate);
}

} // namespace

bool LoopbackSide::awaitsMedia(QSize size)
{
    // If the connection is never reached, the second wait is not started, so a failed call costs
    // one timeout and not two.
    return waitUntil(connection.get(), &PeerConnection::connectionStateChanged,
                     [this] { return state == PeerConnectionState::connected; })
        && waitUntil(&sink, &QVideoSink::videoFrameChanged, [this, size] { return seesFramesOf(size); });
}

std::string LoopbackSide::describe() const
{
    const QString reached = state ? plugins::stateName(*state) : QStringLiteral("none");
    return QStringLiteral("state %1, %2 frames, last %3x%4, %5 candidates gathered")
        .arg(reached)
        .arg(frames)
        .arg(lastFrame.size().width())
        .arg(lastFrame.size().height())
        .arg(gathered.size())
        .toStdString();
}

QCoro::Task<void> prepareSide(plugins::WebRtcPlugin& engine, LoopbackSide& side, LoopbackSide& peer,
                              nlohmann::ordered_json configuration)
{
    side.peer = &peer;
    // listen uses both the connection and the renderer, so it comes after they exist. The handlers
    // are in place before any description is set, which means no candidate or track is missed.
    side.connection = co_await engine.createPeerConnection(std::move(configuration));
    side.renderer = engine.createRenderer();
    co_await side.renderer->initialize();
    listen(side);
    side.local = co_await engine.getUserMedia(kCameraAndMicrophone);
    for (const plugins::MediaTrackPtr& track : side.local->audioTracks())
        co_await side.connection->addTrack(track, side.local);
    for (const plugins::MediaTrackPtr& track : side.local->videoTracks())
        co_await side.connection->addTrack(track, side.local);
}

QCoro::Task<void> negotiate(LoopbackSide& caller, LoopbackSide& callee)
{
    const plugins::SessionDescription offer = co_await caller.connection->createOffer(kReceiveBoth);
    // Setting the local description starts gathering, so the caller's candidates can reach the
    // callee before the next line has completed. They wait in the callee's `early` until open.
    co_await caller.connection->setLocalDescription(offer);
    co_await callee.connection->setRemoteDescription(offer);
    open(callee);
    const plugins::SessionDescription answer = co_await callee.connection->createAnswer(kReceiveBoth);
    co_await callee.connection->setLocalDescription(answer);
    co_await caller.connection->setRemoteDescription(answer);
    open(caller);
}

std::unique_ptr<plugins::WebRtcPlugin> loadedWebRtcEngine()
{
    auto engine = plugins::createDesktopWebRtc(QStringLiteral(TESSALY_WEBRTC_ENGINE_MODULE));
    // Needs no device; a module that does not load fails the test here.
    awaitTask(engine->createLocalMediaStream(QStringLiteral("probe")));
    return engine;
}

double meanLuma(QVideoFrame frame)
{
    // A frame that cannot be mapped, such as an empty one, gives -1, a value no real mean can
    // have, and never reaches the division.
    if (!frame.map(QVideoFrame::ReadOnly))
        return -1;
    double sum = 0;
    const int width = frame.width();
    const int height = frame.height();
    // Rows are found by the plane's stride, which may exceed the width: at a width of 640 and a
    // stride of 704, row 2 starts at byte 1408. Padding is left out of the sum. One byte is read
    // per pixel, so the first plane must hold 8-bit luma.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            sum += frame.bits(0)[row * frame.bytesPerLine(0) + column];
    frame.unmap();
    return sum / (double(width) * height);
}

} // namespace tessaly::testing
