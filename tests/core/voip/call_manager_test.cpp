/*
 * Drives the call manager through whole calls with a fake channel, a fake media engine and a clock
 * that moves only when a test advances it. A test places or receives a call, feeds in the peer's
 * events through the channel or ICE states through the newest connection, then steps the clock up
 * to the edge of a time limit. The fixture keeps the states the manager announced and the channel
 * keeps what it sent, so both the path and the signalling can be compared. The managers share one
 * CallKitService instance, so their callbacks can meet there. The last test needs no manager and
 * compares the state labels.
 */
#include "core/l10n/app_localizations.h"
#include "core/voip/call_errors.h"
#include "core/voip/call_kit_service.h"
#include "core/voip/call_manager.h"
#include "tests/core/voip/call_fixture.h"

namespace tessaly::core::call_testing {
namespace {

using namespace std::chrono_literals;
using plugins::IceConnectionState;
using tessaly::testing::awaitTask;
using S = VeskaCallState;

// Owns the manager under test and the list of states it went through. The helpers bring a call to
// ringing, connected or incoming and assert that it got there; a failed assertion leaves only the
// helper, so the test itself runs on.
class CallManagerTest : public CallFixture {
protected:
    // Ownership of the channel passes to the manager, while the tests go on using channel_ to
    // deliver events and to read what was sent. The changed signal also fires without a new state,
    // for example on the one-second tick, so a state is recorded only when it differs from the
    // last one. That lets states_ be compared as an exact path.
    CallManagerTest()
    {
        channel_->members.insert(kPeer, {QStringLiteral("Peer"), QStringLiteral("mxc://hs/peer")});
        manager_ = std::make_unique<CallManager>(std::move(channelOwner_), media(), CallKitService::instance(), clock_);
        QObject::connect(manager_.get(), &CallManager::changed, [this] {
            if (states_.empty() || states_.back() != manager_->callState())
                states_.push_back(manager_->callState());
        });
    }
    // Disposes in the destructor body, while states_ still exists: members are destroyed in
    // reverse order, so states_ goes before manager_ although the lambda above writes to it. Some
    // tests have disposed the manager already, so a second dispose must do no harm.
    ~CallManagerTest() override { manager_->dispose(); }

    // Without a call of the manager's own the id is the one ring() uses by default.
    QString currentCall() const override { return manager_->currentCallId().value_or(QStringLiteral("peer-call")); }

    void placeCall(bool video = true)
    {
        awaitTask(video ? manager_->startVideoCall(kRoom, kPeer) : manager_->startVoiceCall(kRoom, kPeer));
        ASSERT_EQ(manager_->callState(), S::ringing);
    }
    // The answer is taken up through the event loop, so the state is polled up to a ceiling
    // instead of being read right after delivery.
    void answerPlacedCall()
    {
        channel_->deliver(event("m.call.answer", kPeer,
                                {{"party_id", "PEERDEV"}, {"answer", {{"type", "answer"}, {"sdp", "v=0\r\n"}}}}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return manager_->callState() == S::connected; },
                                    tessaly::testing::kAwaitCeilingMs));
    }
    // Unlike an answer, an invite has to show its effect at once: the state is read without
    // running the event loop.
    void ring(const QString& callId = QStringLiteral("peer-call"))
    {
        channel_->deliver(event("m.call.invite", kPeer,
                                {{"lifetime", 60000}, {"offer", {{"type", "offer"}, {"sdp", kVideoOffer}}}}, callId));
        ASSERT_EQ(manager_->callState(), S::incoming);
    }
    // The media connection of the current call reports an ICE state.
    void iceReports(IceConnectionState state)
    {
        // The newest connection stands for the current call. A test that needs an earlier one has
        // to keep its own pointer.
        ASSERT_FALSE(engine_.connections.empty());
        Q_EMIT engine_.connections.back()->iceConnectionStateChanged(state);
    }
    std::size_t sent(const char* type) const { return channel_->sentOfType(QString::fromLatin1(type)).size(); }

    std::unique_ptr<CallManager> manager_;
    std::vector<S> states_;
};

// Walks the caller's whole path and pins the ended window at exactly 1500 ms: 1499 ms after the
// hang-up the call still reads ended, and one more millisecond makes it idle.
TEST_F(CallManagerTest, ACallerGoesFromCallingToRingingToConnectedAndBackToIdle)
{
    placeCall();
    EXPECT_EQ(manager_->remoteDisplayName(), QStringLiteral("Peer"));
    EXPECT_EQ(manager_->remoteAvatarUrl(), QStringLiteral("mxc://hs/peer"));
    EXPECT_TRUE(manager_->isVideoCall());
    EXPECT_EQ(engine_.speakerphoneRequests.back(), true) << "a video call uses the loudspeaker";
    answerPlacedCall();
    // Copied while the call is up, because the manager holds no connection time any more once it
    // is idle.
    const QDateTime connectedAt = *manager_->connectedAt();
    manager_->hangUp();
    EXPECT_EQ(manager_->callState(), S::ended);
    EXPECT_EQ(sent("m.call.hangup"), 1u);
    clock_->advance(1499ms);
    EXPECT_EQ(manager_->callState(), S::ended);
    clock_->advance(1ms);
    EXPECT_EQ(manager_->callState(), S::idle);
    // One expectation covers three resets: the remote user, the connection time and the video flag
    // must all be gone.
    EXPECT_FALSE(manager_->remoteUserId() || manager_->connectedAt() || manager_->isVideoCall());
    EXPECT_EQ(states_, (std::vector<S>{S::calling, S::ringing, S::connected, S::ended, S::idle}));
    EXPECT_TRUE(connectedAt.isValid());
}

// The callee does not wait for an ICE report: sending the answer is enough to be connected.
// Answering a video invite with false also asks for the earpiece side of the speakerphone switch,
// and a second answer to the same call throws.
TEST_F(CallManagerTest, ACalleeIsConnectedAsSoonAsItsAnswerIsSent)
{
    ring();
    EXPECT_EQ(manager_->remoteUserId(), kPeer);
    EXPECT_TRUE(manager_->isVideoCall());
    awaitTask(manager_->answerCall(false));
    EXPECT_EQ(manager_->callState(), S::connected);
    EXPECT_EQ(engine_.speakerphoneRequests.back(), false);
    EXPECT_EQ(states_, (std::vector<S>{S::incoming, S::connecting, S::connected}));
    EXPECT_THROW(awaitTask(manager_->answerCall(true)), CallError);
}

// Tells a running call from one in its ended window. The first refuses a new start with an error;
// the second is cleared away so that the new call can begin without waiting out the 1500 ms.
TEST_F(CallManagerTest, StartingIsRefusedDuringACallButFlushesAnEndingOne)
{
    placeCall();
    try {
        awaitTask(manager_->startVoiceCall(kRoom, kPeer));
        FAIL() << "a second call was started";
    } catch (const CallError& error) {
        // The text is taken from the exception in flight, so this has to stay inside the catch
        // block.
        EXPECT_EQ(callErrorText(std::current_exception()), QStringLiteral("Exception: Already in a call"));
    }
    manager_->hangUp();
    ASSERT_EQ(manager_->callState(), S::ended);
    placeCall(false);
    EXPECT_FALSE(manager_->isVideoCall());
    // The first call's idle timer is gone with it.
    clock_->advance(2s);
    EXPECT_EQ(manager_->callState(), S::ringing);
}

// The same window seen from the other side: an invite is accepted while the old call still reads
// ended, and the old timer must not take the incoming call with it.
TEST_F(CallManagerTest, AnIncomingCallDuringTheEndedWindowReplacesTheOldCall)
{
    placeCall();
    manager_->hangUp();
    ring(QStringLiteral("second"));
    EXPECT_EQ(manager_->remoteDisplayName(), QStringLiteral("Peer"));
    clock_->advance(2s);
    EXPECT_EQ(manager_->callState(), S::incoming);
}

// Each case starts from idle, ends a ringing call in its own way and waits out the window, so the
// next case can place a call on the same manager. The channel is never emptied in between, which
// allows the hang-ups of all cases to be counted at the end.
TEST_F(CallManagerTest, APeersDeclineBusySignalOrHangupEndsTheCall)
{
    const struct {
        const char* name;
        std::function<void()> end;
    } cases[] = {
        {"declined", [this] { channel_->deliver(event("m.call.reject", kPeer, {})); }},
        {"busy", [this] {
             channel_->deliver(event("m.call.reject", kPeer, {{"reason", "user_busy"}}));
         }},
        {"hung up", [this] { channel_->deliver(event("m.call.hangup", kPeer, {})); }},
        {"own hang-up", [this] { manager_->hangUp(); }},
        {"no answer", [this] { manager_->hangUp(QStringLiteral("invite_timeout")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        placeCall();
        c.end();
        EXPECT_EQ(manager_->callState(), S::ended);
        clock_->advance(1500ms);
        EXPECT_EQ(manager_->callState(), S::idle);
    }
    const auto hangups = channel_->sentOfType(QStringLiteral("m.call.hangup"));
    // Five calls end but two hang-ups are sent. The three ends that came from the peer must not be
    // answered with one, and the given reason must reach the event unchanged.
    ASSERT_EQ(hangups.size(), 2u) << "only our own hang-ups go out";
    EXPECT_EQ(hangups[0].content["reason"], "user_hangup");
    EXPECT_EQ(hangups[1].content["reason"], "invite_timeout");
}

// A null channel makes the start throw before calling is announced. This list is not filtered for
// repeats as states_ is, so it also proves that exactly two changes were signalled. Hanging up or
// rejecting while idle must leave the state alone.
TEST_F(CallManagerTest, WithoutAClientAStartFailsEndsAndReturnsToIdle)
{
    CallManager lonely(nullptr, media(), CallKitService::instance(), clock_);
    std::vector<S> states;
    QObject::connect(&lonely, &CallManager::changed, [&] { states.push_back(lonely.callState()); });
    EXPECT_THROW(awaitTask(lonely.startVideoCall(kRoom, kPeer)), CallError);
    EXPECT_EQ(lonely.callState(), S::ended);
    clock_->advance(1500ms);
    EXPECT_EQ(states, (std::vector<S>{S::ended, S::idle}));
    EXPECT_FALSE(lonely.signalling());
    lonely.hangUp();
    lonely.rejectCall();
    EXPECT_EQ(lonely.callState(), S::idle);
}

// The media error must reach the caller of startVoiceCall as it is, and no invite may have gone
// out, or the peer would ring for a call that cannot take place.
TEST_F(CallManagerTest, AFailedStartEndsTheCallAndFreesTheLine)
{
    engine_.userMediaFailures = {plugins::MediaEngineError::deviceNotFound(),
                                 plugins::MediaEngineError::deviceNotFound()};
    try {
        awaitTask(manager_->startVoiceCall(kRoom, kPeer));
        FAIL() << "a voice call without a microphone was placed";
    } catch (const plugins::MediaEngineError& error) {
        EXPECT_EQ(error.name(), QStringLiteral("NotFoundError"));
    }
    EXPECT_EQ(manager_->callState(), S::ended);
    EXPECT_EQ(sent("m.call.invite"), 0u);
    clock_->advance(1500ms);
    // Asserts ringing itself, which shows that the failed start left nothing behind that blocks
    // the next one.
    placeCall();
}

// An episode lasts from the first bad ICE report to the next good one. Within it further reports
// neither restart ICE again nor push the 20 s limit back; a new episode gets its own restart and
// its own limit.
TEST_F(CallManagerTest, ARecoveryEpisodeRestartsIceOnceAndGivesUpAfter20Seconds)
{
    placeCall();
    answerPlacedCall();
    const QDateTime connectedAt = *manager_->connectedAt();
    iceReports(IceConnectionState::disconnected);
    EXPECT_EQ(manager_->callState(), S::reconnecting);
    clock_->advance(1s);
    iceReports(IceConnectionState::failed);
    clock_->advance(2s);
    ASSERT_TRUE(sentType(QStringLiteral("m.call.negotiate")));
    clock_->advance(5s);
    iceReports(IceConnectionState::disconnected);
    clock_->advance(5s);
    // Lets queued work run before counting, so that a second restart already on its way would be
    // seen. The episode is 13 s old here (1 + 2 + 5 + 5), still short of the limit.
    QTest::qWait(0);
    EXPECT_EQ(sent("m.call.negotiate"), 1u) << "one ICE restart per episode";
    EXPECT_EQ(engine_.connections.back()->offerConstraints.back().value("iceRestart", false), true);

    iceReports(IceConnectionState::connected);
    EXPECT_EQ(manager_->callState(), S::connected);
    EXPECT_EQ(*manager_->connectedAt(), connectedAt);
    // Thirty seconds pass the first episode's limit, so a give-up timer that survived the recovery
    // would have ended the call.
    clock_->advance(30s);
    EXPECT_EQ(manager_->callState(), S::connected) << "recovery cancelled the give-up";

    iceReports(IceConnectionState::failed);
    clock_->advance(19999ms);
    EXPECT_EQ(manager_->callState(), S::reconnecting);
    EXPECT_EQ(sent("m.call.negotiate"), 2u) << "a new episode restarts again";
    clock_->advance(1ms);
    EXPECT_EQ(manager_->callState(), S::ended);
    ASSERT_TRUE(sentType(QStringLiteral("m.call.hangup")));
    EXPECT_EQ(channel_->sentOfType(QStringLiteral("m.call.hangup")).back().content["reason"], "ice_failed");
}

// With no restart to send, the call still ends at the same limit: 3 s and then 17 s make the 20 s
// counted from the failure.
TEST_F(CallManagerTest, AnEngineWithoutIceRestartLeavesTheEpisodeToTheGiveUp)
{
    engine_.iceRestartSupported = false;
    ring();
    awaitTask(manager_->answerCall(true));
    iceReports(IceConnectionState::failed);
    clock_->advance(3s);
    QTest::qWait(0);
    EXPECT_EQ(sent("m.call.negotiate"), 0u);
    clock_->advance(17s);
    EXPECT_EQ(manager_->callState(), S::ended);
}

TEST_F(CallManagerTest, ConnectionReportsOfAnEndedOrEarlierCallAreIgnored)
{
    placeCall();
    answerPlacedCall();
    // Holding the pointer keeps the first connection alive, so it can still report after its call
    // has ended and another has begun.
    const std::shared_ptr<tessaly::testing::FakePeerConnection> first = engine_.connections.back();
    manager_->hangUp();
    Q_EMIT first->iceConnectionStateChanged(IceConnectionState::failed);
    EXPECT_EQ(manager_->callState(), S::ended);
    clock_->advance(1500ms);
    placeCall();
    // The newest connection now belongs to the second call. A good report from the first one must
    // not connect it.
    Q_EMIT first->iceConnectionStateChanged(IceConnectionState::connected);
    EXPECT_EQ(manager_->callState(), S::ringing);
    // The media may connect before the answer is read.
    iceReports(IceConnectionState::connected);
    EXPECT_EQ(manager_->callState(), S::connected);
}

// The call is disposed in the middle of a recovery episode, when a give-up is pending. Sixty
// seconds would be long enough for it to fire, yet nothing is sent and the last state stays as it
// was.
TEST_F(CallManagerTest, DisposingDuringACallTellsThePeerNothingAndSilencesItsTimers)
{
    placeCall();
    answerPlacedCall();
    iceReports(IceConnectionState::failed);
    const std::size_t before = channel_->sent.size();
    manager_->dispose();
    EXPECT_TRUE(manager_->isDisposed());
    clock_->advance(60s);
    QTest::qWait(0);
    EXPECT_EQ(channel_->sent.size(), before);
    EXPECT_EQ(manager_->callState(), S::reconnecting) << "a disposed manager announces nothing";
    EXPECT_FALSE(CallKitService::instance().onAnswer);
    EXPECT_FALSE(CallKitService::instance().activeCallIdProvider);
}

// Building the newer manager puts its callbacks into the shared service. The older one may clear
// only what is still its own, otherwise its disposal would cut off the manager in use.
TEST_F(CallManagerTest, ANewerManagerKeepsItsBridgeCallbacksWhenTheOlderGoes)
{
    CallManager newer(std::make_unique<FakeCallChannel>(), media(), CallKitService::instance(), clock_);
    manager_->dispose();
    EXPECT_TRUE(CallKitService::instance().onEnd);
    ASSERT_TRUE(CallKitService::instance().activeCallIdProvider);
    // The provider is still installed but yields no id, as the newer manager has no call.
    EXPECT_FALSE(CallKitService::instance().activeCallIdProvider());
    newer.dispose();
    EXPECT_FALSE(CallKitService::instance().onEnd);
}

// While connected, the change signal comes once a second, so 3 s give 3 changes.
TEST_F(CallManagerTest, TheTickRefreshesOnlyWhileTheCallRuns)
{
    placeCall();
    answerPlacedCall();
    int changes = 0;
    QObject::connect(manager_.get(), &CallManager::changed, [&] { ++changes; });
    clock_->advance(3s);
    EXPECT_EQ(changes, 3);
    manager_->hangUp();
    changes = 0;
    // One second is long enough for a tick but shorter than the 1500 ms window, so the change to
    // idle cannot be mistaken for one.
    clock_->advance(1s);
    EXPECT_EQ(changes, 0);
}

// Lists the states by hand, so a new state needs a row of its own here. The literals are UTF-8 and
// have to be read as such, or the accented and non-Latin labels would never match.
TEST(VeskaCallStateTest, EveryStateHasItsLabelInTheFourLanguages)
{
    const L10nVi vi;
    const L10nEn en;
    const L10nZh zh;
    const L10nKm km;
    const struct {
        S state;
        const char* vi;
        const char* en;
        const char* zh;
        const char* km;
    } cases[] = {
        {S::idle, "", "", "", ""},
        {S::calling, "Đang gọi...", "Calling...", "正在呼叫...", "កំពុងហៅ..."},
        {S::ringing, "Đang đổ chuông...", "Ringing...", "正在响铃...", "កំពុងរោទ៍..."},
        {S::incoming, "Cuộc gọi thoại đến", "Incoming Voice Call", "语音来电", "ការហៅជាសំឡេងចូល"},
        {S::connecting, "Đang kết nối...", "Connecting...", "正在连接...", "កំពុងភ្ជាប់..."},
        {S::connected, "Đang gọi", "In Call", "通话中", "កំពុងសន្ទនា"},
        {S::reconnecting, "Đang kết nối lại...", "Reconnecting...", "正在重新连接...", "កំពុងភ្ជាប់ឡើងវិញ..."},
        {S::ended, "Cuộc gọi đã kết thúc", "Call Ended", "通话已结束", "ការហៅត្រូវបានបញ្ចប់"},
        {S::rejected, "Cuộc gọi bị từ chối", "Call Declined", "通话已拒绝", "ការហៅត្រូវបានបដិសេធ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(stateName(c.state).toStdString());
        EXPECT_EQ(localizedText(c.state, vi), QString::fromUtf8(c.vi));
        EXPECT_EQ(localizedText(c.state, en), QString::fromUtf8(c.en));
        EXPECT_EQ(localizedText(c.state, zh), QString::fromUtf8(c.zh));
        EXPECT_EQ(localizedText(c.state, km), QString::fromUtf8(c.km));
    }
}

} // namespace
} // namespace tessaly::core::call_testing
