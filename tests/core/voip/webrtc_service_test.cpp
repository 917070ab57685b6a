/*
 * Checks the media side of a call against a fake engine that records what it is asked for:
 * connection configurations, capture requests, tracks and candidates. A test first prepares the
 * engine, by queueing capture failures or holding an operation by name, then runs the service's
 * coroutines with awaitTask and reads the recordings. These pile up during a test, so a second
 * call is found at the next index or at back(). Diagnostic lines are read from the application
 * log, which tests share and the fixture empties.
 */
#include "core/services/app_log_service.h"
#include "core/voip/call_errors.h"
#include "core/voip/turn_credentials_service.h"
#include "tests/core/voip/call_fixture.h"

#include <QScopeGuard>

namespace tessaly::core::call_testing {
namespace {

using plugins::IceCandidate;
using plugins::MediaEngineError;
using tessaly::testing::awaitTask;

class WebRTCServiceTest : public CallFixture {
protected:
    // The log outlives a test, and diagLines() is compared as a complete list, so lines left by an
    // earlier test would break that comparison.
    WebRTCServiceTest() { AppLogService::clear(); }

    static QStringList diagLines()
    {
        QStringList lines;
        for (const LogEntry& entry : AppLogService::logs())
            if (entry.tag() == u"VOIP-DIAG")
                lines << entry.message();
        return lines;
    }
    static IceCandidate candidate(int n)
    {
        return {QStringLiteral("candidate:%1 1 udp 1 10.0.0.%1 9 typ host").arg(n), QStringLiteral("0"), 0};
    }
};

TEST_F(WebRTCServiceTest, EachConnectionGetsItsIceConfigurationAfresh)
{
    // A deployment that names all of its STUN hosts.
    auto& turn = TurnCredentialsService::instance();
    turn.setHosts({QStringLiteral("relay.example"), QStringLiteral("legacy.example"), QStringLiteral("stun-a.example"),
                   QStringLiteral("stun-b.example"), QStringLiteral("stun-c.example")});
    // The hosts sit in a singleton that outlasts the test; the guard puts them back even when an
    // ASSERT returns early.
    const auto restore = qScopeGuard([&turn] { turn.setHosts(IceHosts::fromEnvironment()); });
    int asked = 0;
    const Json relay = {{"urls", {"turn:relay.example:3478?transport=udp"}}, {"username", "u"}, {"credential", "p"}};
    media().setIceServersSource([&]() -> QCoro::Task<Json> {
        ++asked;
        co_return relay;
    });
    awaitTask(media().createOffer(false));
    awaitTask(media().hangUp());
    media().setIceServersSource([]() -> QCoro::Task<Json> {
        throw std::runtime_error("no relay");
        // Never reached, but it makes the lambda a coroutine: the exception is kept in the task
        // and comes out where the task is awaited, not at the call itself.
        co_return Json();
    });
    awaitTask(media().createOffer(false));
    media().setIceServersSource(nullptr);
    ASSERT_EQ(engine_.connections.size(), 2u);
    // Only the first offer met the counting source; the second met the one that throws.
    EXPECT_EQ(asked, 1);
    Json servers = TurnCredentialsService::instance().hosts().fixedIceServers();
    ASSERT_EQ(servers.size(), 5u);
    EXPECT_EQ(engine_.connections[1]->configuration["iceServers"], servers) << "a failed relay leaves STUN only";
    // The relay goes behind the five fixed entries. Arrays compare in order, so the first
    // connection must list it sixth.
    servers.push_back(relay);
    EXPECT_EQ(engine_.connections[0]->configuration,
              (Json{{"iceServers", servers}, {"sdpSemantics", "unified-plan"}, {"iceCandidatePoolSize", 10}}));

    // Logged out, the TURN service adds the public STUN servers without asking anyone.
    awaitTask(media().hangUp());
    awaitTask(media().createOffer(false));
    const Json& fallback = engine_.connections[2]->configuration["iceServers"];
    ASSERT_EQ(fallback.size(), 6u);
    // The sixth place held the relay and its login on the first connection; here it must hold an
    // entry without a username.
    EXPECT_FALSE(fallback[5].contains("username"));
}

TEST_F(WebRTCServiceTest, CaptureFallsBackTwiceAndAVideoCallGoesOnWithAudioOnly)
{
    // Failures are used up in order, one per capture request: the preferred and the fallback
    // request fail, and the third, with audio only, succeeds.
    engine_.userMediaFailures = {MediaEngineError::sourceNotReadable(QStringLiteral("video")),
                                 MediaEngineError::deviceNotFound()};
    awaitTask(media().createOffer(true));
    ASSERT_EQ(engine_.userMediaRequests.size(), 3u);
    // Json::array() is written out because an empty {} would build null, which does not equal an
    // empty array.
    EXPECT_EQ(engine_.userMediaRequests[0],
              (Json{{"audio", {{"echoCancellation", true}, {"noiseSuppression", true}, {"autoGainControl", true}}},
                    {"video",
                     {{"facingMode", "user"},
                      {"mandatory",
                       {{"minWidth", "640"}, {"minHeight", "480"}, {"idealWidth", "1280"}, {"idealHeight", "720"},
                        {"minFrameRate", "24"}, {"idealFrameRate", "30"}}},
                      {"optional", Json::array()}}}}));
    // The fallback drops the audio processing and the size and frame rate limits but still asks
    // for the front camera.
    EXPECT_EQ(engine_.userMediaRequests[1], (Json{{"audio", true}, {"video", {{"facingMode", "user"}}}}));
    EXPECT_EQ(engine_.userMediaRequests[2], (Json{{"audio", true}, {"video", false}}));
    EXPECT_EQ(diagLines(), (QStringList{QStringLiteral("[LOCAL_MEDIA_PREFERRED_FAIL] video=true type=NotReadableError"),
                                        QStringLiteral("[LOCAL_MEDIA_FALLBACK_FAIL] video=true type=NotFoundError"),
                                        QStringLiteral("[LOCAL_MEDIA_AUDIO_ONLY_OK] tracks=1")}));
    // Losing the own camera does not stop the offer from asking for the other side's video.
    EXPECT_EQ(engine_.connections.back()->offerConstraints.back(),
              (Json{{"offerToReceiveAudio", true}, {"offerToReceiveVideo", true}}));
}

TEST_F(WebRTCServiceTest, AVoiceCallWithoutMicrophoneFailsAfterTwoAttempts)
{
    // Without a camera to give up there is no third attempt, so the second failure reaches the
    // caller.
    engine_.userMediaFailures = {MediaEngineError::deviceNotFound(), MediaEngineError::deviceNotFound()};
    try {
        awaitTask(media().createOffer(false));
        FAIL() << "a voice call without a microphone started";
    } catch (const MediaEngineError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("NotFoundError: Requested device not found"));
    }
    EXPECT_EQ(engine_.userMediaRequests.size(), 2u);
    EXPECT_EQ(engine_.userMediaRequests[0]["video"], false);
}

TEST_F(WebRTCServiceTest, AHangUpDuringTheOfferEndsItAndLeavesNoCapturedStream)
{
    engine_.held.insert(QStringLiteral("getUserMedia"));
    bool ended = false;
    // The lambda is a named local because its coroutine reads the captures through the closure,
    // which must live until the task has ended.
    const auto offer = [&]() -> QCoro::Task<void> {
        try {
            co_await media().createOffer(true);
        } catch (const CallStateError& error) {
            ended = QString::fromUtf8(error.what()) == u"Call ended";
        }
    };
    QCoro::Task<void> offering = offer();
    // The task runs by itself up to its first suspension. Waiting until capture is parked makes
    // sure the hang-up lands in the middle of the offer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine_.isWaiting(QStringLiteral("getUserMedia")); },
                                tessaly::testing::kAwaitCeilingMs));
    awaitTask(media().hangUp());
    // Released only after the hang-up has finished, the capture hands its stream to a call that is
    // already over; the offer itself must then stop and dispose of it.
    engine_.release(QStringLiteral("getUserMedia"));
    awaitTask(std::move(offering));
    EXPECT_TRUE(ended);
    ASSERT_EQ(engine_.capturedStreams.size(), 1u);
    EXPECT_TRUE(engine_.capturedStreams[0]->disposed);
    for (const auto& track : engine_.capturedStreams[0]->tracks)
        EXPECT_TRUE(std::static_pointer_cast<tessaly::testing::FakeMediaTrack>(track)->stopped);
    EXPECT_TRUE(engine_.connections.back()->closed);
    EXPECT_FALSE(media().hasPeerConnection());
}

TEST_F(WebRTCServiceTest, RemoteCandidatesWaitForTheRemoteDescriptionAndKeepTheirOrder)
{
    awaitTask(media().addIceCandidate(candidate(1)));
    awaitTask(media().createOffer(false));
    // Candidate 1 came before there was a connection, this one comes before the remote
    // description; both must be kept back.
    awaitTask(media().addIceCandidate(candidate(2)));
    // A blank candidate is dropped, not queued, which is why three and not four arrive in the end.
    awaitTask(media().addIceCandidate({QStringLiteral("  "), QString(), std::nullopt}));
    EXPECT_TRUE(engine_.connections.back()->candidates.empty());
    awaitTask(media().setRemoteDescription({QStringLiteral("answer"), QStringLiteral("v=0\r\n")}));
    awaitTask(media().addIceCandidate(candidate(3)));
    const auto& added = engine_.connections.back()->candidates;
    ASSERT_EQ(added.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(added[i].candidate, candidate(i + 1).candidate);
    // A hang-up forgets what the next call must not get.
    awaitTask(media().hangUp());
    // With no connection this candidate is queued, and the next hang-up must clear it.
    // createAnswer sets a remote description, so a candidate left in the queue would reach the new
    // connection.
    awaitTask(media().addIceCandidate(candidate(4)));
    awaitTask(media().hangUp());
    awaitTask(media().createAnswer({QStringLiteral("offer"), QStringLiteral("v=0\r\n")}, false));
    EXPECT_TRUE(engine_.connections.back()->candidates.empty());
}

TEST_F(WebRTCServiceTest, TogglesFollowTheFirstTrackAndHangUpRestoresTheDefaults)
{
    awaitTask(media().createOffer(false));
    EXPECT_FALSE(media().speakerOn()) << "a voice call starts on the earpiece";
    media().toggleMute();
    EXPECT_FALSE(media().audioEnabled());
    media().toggleMute();
    EXPECT_TRUE(media().audioEnabled());
    media().toggleVideo();
    EXPECT_FALSE(media().videoEnabled()) << "a voice call has no camera to turn on";
    awaitTask(media().toggleSpeaker());
    EXPECT_TRUE(media().speakerOn());
    // Muted again on purpose: with sound already on, the check after the hang-up could not show
    // that it was reset.
    media().toggleMute();
    awaitTask(media().hangUp());
    EXPECT_TRUE(media().audioEnabled() && media().videoEnabled() && media().speakerOn());
    EXPECT_FALSE(media().isScreenSharing());
    // The flag and the device's route part here: speakerOn() returns to its default, true, while
    // the last request to the engine turns the speakerphone off.
    EXPECT_EQ(engine_.speakerphoneRequests.back(), false) << "the route is put back";
}

TEST_F(WebRTCServiceTest, ScreenSharingReplacesTheVideoTrackAndStoppingCapturesTheCamera)
{
    awaitTask(media().createOffer(true));
    // The test takes the last sender as the video one and keeps its camera track, so that the swap
    // and the return can be checked by identity.
    const auto sender = engine_.connections.back()->fakeSenders.back();
    const plugins::MediaTrackPtr camera = sender->current;
    awaitTask(media().startScreenShare());
    EXPECT_TRUE(media().isScreenSharing());
    EXPECT_NE(sender->current, camera);
    EXPECT_EQ(engine_.displayMediaRequests.back(), (Json{{"video", {{"cursor", "always"}}}, {"audio", true}}));
    awaitTask(media().stopScreenShare());
    EXPECT_FALSE(media().isScreenSharing());
    EXPECT_EQ(sender->current, camera);
    EXPECT_EQ(engine_.connections.size(), 1u) << "no renegotiation";

    // A call that had no camera track captures one when the share stops.
    awaitTask(media().hangUp());
    // Two failures leave this video call with audio only, as in the capture test above, so there
    // is no camera track to return to.
    engine_.userMediaFailures = {MediaEngineError::deviceNotFound(), MediaEngineError::deviceNotFound()};
    awaitTask(media().createOffer(true));
    awaitTask(media().startScreenShare());
    // Counted before the share stops, so that a larger count afterwards proves a new capture
    // request.
    const std::size_t requests = engine_.userMediaRequests.size();
    awaitTask(media().stopScreenShare());
    EXPECT_FALSE(media().isScreenSharing());
    ASSERT_GT(engine_.userMediaRequests.size(), requests);
    EXPECT_NE(engine_.userMediaRequests.back()["video"], false);
}

TEST_F(WebRTCServiceTest, RemoteMediaIsShownAndDiagnosed)
{
    awaitTask(media().createOffer(true));
    std::vector<plugins::MediaStreamPtr> shown;
    media().onRemoteStream = [&](plugins::MediaStreamPtr stream) { shown.push_back(stream); };
    auto stream = std::make_shared<tessaly::testing::FakeMediaStream>(QStringLiteral("remote-1"));
    auto track = std::make_shared<tessaly::testing::FakeMediaTrack>(QStringLiteral("audio"), QStringLiteral("t1"));
    // Starts disabled so that the later check shows the service switched it on.
    track->isEnabled = false;
    stream->tracks.push_back(track);
    Q_EMIT engine_.connections.back()->trackAdded({track, {stream}});
    Q_EMIT engine_.connections.back()->iceConnectionStateChanged(plugins::IceConnectionState::checking);
    // The stream may be handed over after the signal has returned, so the test keeps the event
    // loop turning until the callback has run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(shown.back(), stream);
    EXPECT_TRUE(track->isEnabled);
    EXPECT_EQ(media().remoteRenderer()->stream(), stream);
    EXPECT_EQ(engine_.volumeRequests.back().second, 1.0);
    EXPECT_TRUE(diagLines().contains(QStringLiteral("[REMOTE_TRACK] kind=audio streams=1")));
    EXPECT_TRUE(diagLines().contains(QStringLiteral("[ICE_STATE] checking")));
}

} // namespace
} // namespace tessaly::core::call_testing
