// The desktop media engine end to end: two peer connections of one process
// on loopback, with the engine's test media.
#include "platform/plugins/webrtc_plugin.h"
#include "tests/platform/plugins/webrtc_loopback.h"
#include "tests/support/await_task.h"
#include "tests/support/environment_scope.h"
#include "tests/support/next_signal.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessaly::plugins {
namespace {

using nlohmann::ordered_json;
using testing::awaitTask;
using testing::EnvironmentScope;
using testing::LoopbackSide;
using testing::meanLuma;
using testing::negotiate;
using testing::prepareSide;
using testing::waitUntil;

// With no STUN or TURN server listed, ICE has only this machine's own addresses to offer, which is
// enough for two connections in one process.
const ordered_json kNoIceServers{{"iceServers", ordered_json::array()}};

class WebRtcEngineTest : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test's body from running, so the tests of this fixture do not
    // repeat the check.
    void SetUp() override
    {
        if (!engine->isAvailable())
            GTEST_SKIP() << "GStreamer with webrtcbin is not installed";
    }

    // Both ends with their test media, offer and answer exchanged.
    void call()
    {
        // Both sides are prepared before the offer is made: an offer describes the senders already
        // added, and each side needs its peer's connection and listeners in place before
        // candidates start to flow.
        awaitTask(prepareSide(*engine, caller, callee, kNoIceServers));
        awaitTask(prepareSide(*engine, callee, caller, kNoIceServers));
        awaitTask(negotiate(caller, callee));
    }

    // Members are built in this order and destroyed in reverse, so the variable is set before the
    // engine loads, and both sides go away while the engine that made their connections still
    // exists.
    EnvironmentScope testMedia{"TESSALY_CALL_TEST_MEDIA", "1"};
    std::unique_ptr<WebRtcPlugin> engine = testing::loadedWebRtcEngine();
    LoopbackSide caller;
    LoopbackSide callee;
};

TEST_F(WebRtcEngineTest, TwoConnectionsExchangeMediaAndASenderSwitchesToTheScreenWithoutRenegotiation)
{
    call();

    for (LoopbackSide* side : {&caller, &callee}) {
        ASSERT_TRUE(side->awaitsMedia(QSize(640, 480)));
        // The sound's track comes with its first packet, which may follow the first picture.
        EXPECT_TRUE(waitUntil(side->connection.get(), &PeerConnection::trackAdded,
                              [side] { return side->remoteTracks.size() >= 2; }));
        // The two tracks may be announced in either order, so their kinds are sorted before the
        // comparison, which puts "audio" ahead of "video".
        QStringList kinds;
        for (const TrackEvent& event : side->remoteTracks)
            kinds.append(event.track->kind());
        kinds.sort();
        EXPECT_EQ(kinds, (QStringList{QStringLiteral("audio"), QStringLiteral("video")}));
    }

    // A disabled camera keeps its sender and sends black.
    const MediaTrackPtr camera = caller.local->videoTracks().front();
    // Black in the luma plane is about 16, so a limit of 24 leaves some slack. The wait for more
    // than 40 further down leaves a gap between the two, so one picture cannot pass as both black
    // and restored.
    camera->setEnabled(false);
    EXPECT_TRUE(waitUntil(&callee.sink, &QVideoSink::videoFrameChanged,
                          [this] { return meanLuma(callee.lastFrame) < 24; }));
    camera->setEnabled(true);
    EXPECT_TRUE(waitUntil(&callee.sink, &QVideoSink::videoFrameChanged,
                          [this] { return meanLuma(callee.lastFrame) > 40; }));

    // The next camera restarts the capture; the sender goes on with it.
    awaitTask(camera->switchCamera());
    // The count only grows, so this waits for pictures drawn after the switch: from 50 frames, the
    // condition first holds at 61.
    const int framesBefore = callee.frames;
    EXPECT_TRUE(waitUntil(&callee.sink, &QVideoSink::videoFrameChanged,
                          [this, framesBefore] { return callee.frames > framesBefore + 10; }));

    const MediaStreamPtr screen = awaitTask(engine->getDisplayMedia({{"video", {{"cursor", "always"}}}, {"audio", true}}));
    ASSERT_EQ(screen->videoTracks().size(), 1u);
    // A sender may be without a track, so the track is tested before its kind is asked for.
    // prepareSide added one audio and one video sender, which leaves a single match.
    RtpSenderPtr videoSender;
    for (const RtpSenderPtr& sender : caller.connection->senders())
        if (sender->track() && sender->track()->kind() == QLatin1String("video"))
            videoSender = sender;
    ASSERT_TRUE(videoSender);
    // No offer or answer follows the swap, so the new pictures must arrive over what was already
    // negotiated. The callee can tell them from the camera's by size alone: 960 by 540 instead of
    // 640 by 480.
    awaitTask(videoSender->replaceTrack(screen->videoTracks().front()));
    EXPECT_EQ(videoSender->track(), screen->videoTracks().front());
    EXPECT_TRUE(waitUntil(&callee.sink, &QVideoSink::videoFrameChanged,
                          [this] { return callee.seesFramesOf(QSize(960, 540)); }));
    // Still one audio and one video sender: the screen took over the camera's sender and did not
    // get one of its own.
    EXPECT_EQ(caller.connection->senders().size(), 2u);

    for (LoopbackSide* side : {&caller, &callee}) {
        awaitTask(side->connection->close());
        awaitTask(side->renderer->dispose());
    }
    for (const MediaTrackPtr& track : screen->videoTracks())
        awaitTask(track->stop());
}

TEST_F(WebRtcEngineTest, ASecondOfferOnTheLiveConnectionIsAnsweredAndNamesEachSendersSsrc)
{
    call();
    // Waiting for media first makes the next offer a renegotiation on a connected pair, not a
    // second attempt at the first one.
    ASSERT_TRUE(callee.awaitsMedia(QSize(640, 480)));

    // Without its SSRC a section cannot claim its bundled packets, and a
    // renegotiation then fails on the mixed-up receive pads.
    const SessionDescription offer = awaitTask(caller.connection->createOffer({{"offerToReceiveAudio", true}}));
    // The piece before the first "m=" holds the session's own lines, and mid(1) drops it. A text
    // of the form "v=0 … m=audio … m=video …" splits into three pieces and leaves two sections.
    // The size check also catches an "m=" that turns up inside some other line, since that would
    // add a piece.
    const QStringList sections = offer.sdp.split(QStringLiteral("m="), Qt::SkipEmptyParts).mid(1);
    ASSERT_EQ(sections.size(), 2);
    for (const QString& section : sections)
        EXPECT_TRUE(section.contains(QLatin1String("a=ssrc:"))) << section.toStdString();
    // The caller has to hold its own offer as local description before it can accept an answer to
    // it, so this comes ahead of the exchange with the callee.
    awaitTask(caller.connection->setLocalDescription(offer));
    awaitTask(callee.connection->setRemoteDescription(offer));
    const SessionDescription answer = awaitTask(callee.connection->createAnswer({{"offerToReceiveAudio", true}}));
    EXPECT_EQ(answer.type, QStringLiteral("answer"));
    awaitTask(caller.connection->setRemoteDescription(answer));
    for (LoopbackSide* side : {&caller, &callee})
        awaitTask(side->connection->close());
}

TEST_F(WebRtcEngineTest, ARenegotiationOnTheLiveConnectionKeepsTheMediaFlowing)
{
    call();
    ASSERT_TRUE(callee.awaitsMedia(QSize(640, 480)));

    // The caller offers again, as a peer's renegotiation does: the callee answers on the live connection.
    awaitTask(negotiate(caller, callee));
    for (LoopbackSide* side : {&callee, &caller}) {
        // The count is taken after the renegotiation has finished, so pictures that arrived before
        // or during it do not help to pass the wait.
        const int framesBefore = side->frames;
        EXPECT_TRUE(waitUntil(&side->sink, &QVideoSink::videoFrameChanged,
                              [side, framesBefore] { return side->frames > framesBefore + 10; }));
        // `state` holds the latest change reported, so a connection that dropped or began
        // connecting again during the exchange and did not recover shows here.
        EXPECT_EQ(side->state, PeerConnectionState::connected);
        // The trackAdded handler appends and nothing removes entries, so a third one would mean
        // that the second exchange announced a track again.
        EXPECT_EQ(side->remoteTracks.size(), 2u);
    }
}

TEST_F(WebRtcEngineTest, AnOfferWithOtherPayloadTypesIsAnsweredWithThem)
{
    // The sides are prepared but not negotiated, because the offer's text has to be changed before
    // the callee sees it.
    awaitTask(prepareSide(*engine, caller, callee, kNoIceServers));
    awaitTask(prepareSide(*engine, callee, caller, kNoIceServers));
    SessionDescription offer = awaitTask(caller.connection->createOffer({{"offerToReceiveAudio", true}}));
    // Another stack's numbering: VP8 as 97, Opus as 100.
    offer.sdp.replace(QRegularExpression(QStringLiteral("\\b96\\b")), QStringLiteral("97"));
    // The word boundaries limit the change to whole numbers: "rtpmap:96 " becomes "rtpmap:97 ",
    // while a 96 inside 1960 stays. Replacing throughout the text keeps the media lines and the
    // attributes that refer to them in agreement. Neither new number is one that the other
    // replacement looks for, so their order does not matter.
    offer.sdp.replace(QRegularExpression(QStringLiteral("\\b111\\b")), QStringLiteral("100"));
    // Only the callee gets the edited offer. The caller never applies it, so this test checks the
    // answer's text and no media flows.
    awaitTask(callee.connection->setRemoteDescription(offer));
    const SessionDescription answer = awaitTask(callee.connection->createAnswer({{"offerToReceiveAudio", true}}));
    EXPECT_TRUE(answer.sdp.contains(QLatin1String("a=rtpmap:97 VP8/90000"))) << answer.sdp.toStdString();
    EXPECT_TRUE(answer.sdp.contains(QLatin1String("a=rtpmap:100 OPUS/48000"))) << answer.sdp.toStdString();
    // In SDP a port of 0 on a media line rejects that section, so an answer could name the codecs
    // and still refuse the media.
    EXPECT_FALSE(answer.sdp.contains(QLatin1String("m=video 0 "))) << answer.sdp.toStdString();
    EXPECT_FALSE(answer.sdp.contains(QLatin1String("m=audio 0 "))) << answer.sdp.toStdString();
}

TEST_F(WebRtcEngineTest, AnIceRestartOfferIsRefusedAsUnsupported)
{
    const PeerConnectionPtr connection = awaitTask(engine->createPeerConnection(kNoIceServers));
    try {
        awaitTask(connection->createOffer({{"iceRestart", true}, {"offerToReceiveAudio", true}}));
        // Without this line an offer that succeeds would leave the test green, as the check on the
        // error's name runs only in the handler. The failure is not fatal, so the connection is
        // still closed below.
        ADD_FAILURE() << "an ICE restart offer was made";
    } catch (const MediaEngineError& error) {
        EXPECT_EQ(error.name(), QStringLiteral("NotSupportedError"));
    }
    awaitTask(connection->close());
}

// Without test media the engine looks for real devices; this machine has none.
TEST_F(WebRtcEngineTest, ACameraTrackHandsOverAStillFrameAndAStoppedOneNothing)
{
    const MediaStreamPtr stream = awaitTask(engine->getUserMedia({{"audio", true}, {"video", {{"facingMode", "user"}}}}));
    ASSERT_EQ(stream->videoTracks().size(), 1u);
    // The track hands over an encoded image, whose format fromData detects. Bytes it cannot decode
    // give a null image of size 0 by 0, which fails the size check.
    const QImage still = QImage::fromData(awaitTask(stream->videoTracks().front()->captureFrame()));
    EXPECT_EQ(still.size(), QSize(640, 480));
    // A track with no picture to give, whether a microphone or a stopped camera, completes with
    // empty bytes and raises no error.
    EXPECT_TRUE(awaitTask(stream->audioTracks().front()->captureFrame()).isEmpty());
    awaitTask(stream->videoTracks().front()->stop());
    EXPECT_TRUE(awaitTask(stream->videoTracks().front()->captureFrame()).isEmpty());
    awaitTask(stream->audioTracks().front()->stop());
}

TEST_F(WebRtcEngineTest, ACameraOfAPictureHandsOverThatPictureAndTheScreenKeepsItsPattern)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("portrait.png"));
    // Upright, so that the landscape camera shows it between black bars.
    QImage picture(240, 480, QImage::Format_RGB32);
    picture.fill(QColor(220, 40, 40));
    // The painter is a temporary that is destroyed at the end of this statement, so painting has
    // ended before the picture is saved. The upper half stays red and the lower half, from row 240
    // down, turns blue.
    QPainter(&picture).fillRect(0, 240, 240, 240, QColor(40, 40, 220));
    ASSERT_TRUE(picture.save(path));
    // Here the variable names a picture file, where the fixture set "1". The engine is already
    // loaded, so the test relies on the capture below seeing the value as it is now.
    EnvironmentScope pictureMedia("TESSALY_CALL_TEST_MEDIA", QFile::encodeName(path));

    const MediaStreamPtr stream = awaitTask(engine->getUserMedia({{"audio", false}, {"video", true}}));
    const MediaTrackPtr camera = stream->videoTracks().front();
    // The second round shows that the picture is still there after the first frame.
    for (int frame = 0; frame < 2; ++frame) {
        const QImage still = QImage::fromData(awaitTask(camera->captureFrame()));
        ASSERT_EQ(still.size(), QSize(640, 480));
        // At full height the 240 wide picture covers columns 200 to 439 of the 640. Column 320 is
        // therefore its middle, rows 120 and 360 are the centres of the red and blue halves, and
        // column 20 lies in the left bar.
        const QColor top = still.pixelColor(320, 120);
        const QColor bottom = still.pixelColor(320, 360);
        // The limits sit 40 away from the painted 220 and 40, which allows for small colour shifts
        // on the way through the camera's frames.
        EXPECT_GT(top.red(), 180) << frame;
        EXPECT_LT(top.blue(), 80) << frame;
        EXPECT_GT(bottom.blue(), 180) << frame;
        EXPECT_LT(bottom.red(), 80) << frame;
        EXPECT_LT(qGray(still.pixel(20, 240)), 24) << frame;
    }
    awaitTask(camera->stop());

    // The picture's variable is still set here, and the screen nevertheless comes at its own 960
    // by 540.
    const MediaStreamPtr screen = awaitTask(engine->getDisplayMedia({{"video", true}}));
    const QImage shared = QImage::fromData(awaitTask(screen->videoTracks().front()->captureFrame()));
    EXPECT_EQ(shared.size(), QSize(960, 540));
    awaitTask(screen->videoTracks().front()->stop());
}

// This fixture sets no test media and has no SetUp, so the test checks for the engine itself.
class WebRtcEngineWithoutDevicesTest : public ::testing::Test {
protected:
    std::unique_ptr<WebRtcPlugin> engine = testing::loadedWebRtcEngine();
};

TEST_F(WebRtcEngineWithoutDevicesTest, CaptureRaisesNotFoundErrorWithTheBrowsersText)
{
    if (!engine->isAvailable())
        GTEST_SKIP() << "GStreamer with webrtcbin is not installed";
    EnvironmentScope noDisplay("DISPLAY", QByteArray());
    qunsetenv("TESSALY_CALL_TEST_MEDIA");
    // The captures are kept as functions, not as started tasks, so that each begins inside its own
    // try block and under its own trace name.
    const std::vector<std::pair<const char*, std::function<QCoro::Task<MediaStreamPtr>()>>> captures{
        {"microphone", [this] { return engine->getUserMedia({{"audio", true}, {"video", false}}); }},
        {"camera and microphone", [this] { return engine->getUserMedia({{"audio", true}, {"video", {{"facingMode", "user"}}}}); }},
        {"screen without a display", [this] { return engine->getDisplayMedia({{"video", {{"cursor", "always"}}}}); }},
    };
    for (const auto& [name, capture] : captures) {
        SCOPED_TRACE(name);
        try {
            const MediaStreamPtr stream = awaitTask(capture());
            // The skip returns from the whole test, so the first device found also leaves out the
            // captures after it.
            GTEST_SKIP() << "this machine has a capture device for " << name;
        } catch (const MediaEngineError& error) {
            EXPECT_EQ(error.name(), QStringLiteral("NotFoundError"));
            // what() is the name and the message joined by a colon and a space; comparing the full
            // text pins both.
            EXPECT_STREQ(error.what(), "NotFoundError: Requested device not found");
        }
    }
}

} // namespace
} // namespace tessaly::plugins
