// Real calls between the test process and the call peer program: signalling
// through the development homeserver in an encrypted direct room, media
// through the engine's test sources on loopback.
#include "tests/core/voip/call_peers_fixture.h"

namespace tessaly::core {
namespace {

using State = VeskaCallState;

// The frame size expected at both ends of a video call.
const QSize kTestPicture(640, 480);

// True when `expected` appears in `seen` in that order, other states between them allowed.
bool inOrder(const std::vector<std::string>& seen, const std::vector<std::string>& expected)
{
    // The search goes on from the last match. With calling, ringing, connecting, connected seen,
    // the pair ringing, connected is found, but connected, ringing is not, because nothing equal
    // to ringing follows the match.
    auto at = seen.begin();
    for (const std::string& state : expected) {
        at = std::find(at, seen.end(), state);
        if (at == seen.end())
            return false;
        // Steps past the match, so one entry cannot serve for two equal expected states.
        ++at;
    }
    return true;
}

// Compares beginnings only, as the lines may carry further details after the part a test knows.
bool hasLine(const QStringList& lines, const QString& start)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(start); });
}

// Asks the peer program for its own log lines, so that both sides can be searched with the same
// helper. A failed command fails the test through must().
QStringList peerDiag(CallPeerProgram& peer)
{
    QStringList lines;
    for (const std::string& line : peer.must({{"command", "diag"}}).value("lines", std::vector<std::string>()))
        lines.push_back(QString::fromStdString(line));
    return lines;
}

// The expected paths by role. Only the callee's has connecting; since inOrder allows states in
// between, reconnecting during a run would not break either of them.
const std::vector<std::string> kCallerStates = {"calling", "ringing", "connected", "ended", "idle"};
const std::vector<std::string> kCalleeStates = {"incoming", "connecting", "connected", "ended", "idle"};

// One run of the both-ways test. Who hangs up is given by role, caller or callee, and not by
// process, so it has to be read together with weCall.
struct CallCase {
    const char* name;
    bool weCall;
    bool video;
    bool callerHangsUp;
};

// Runs the same call with the roles swapped between this process and the peer program, so caller
// and callee code are each exercised on both sides.
class CallBothWaysTest : public CallPeersTest, public ::testing::WithParamInterface<CallCase> {
protected:
    std::string ownId() const { return client().userId().value_or(""); }
    void hangUpOurs() { calls().hangUp(); }
};

TEST_P(CallBothWaysTest, TheCallConnectsCarriesMediaTogglesAndEndsOnBothSides)
{
    const CallCase& test = GetParam();
    // We hang up when we are the caller and the caller hangs up, or when neither holds. With
    // weCall false and callerHangsUp false the callee hangs up, and that is us, as in
    // TheirVideoCallWeHangUp.
    const bool weHangUp = test.weCall == test.callerHangsUp;
    if (test.weCall) {
        awaitTask(test.video ? calls().startVideoCall(roomId_, QString::fromStdString(peerId_))
                             : calls().startVoiceCall(roomId_, QString::fromStdString(peerId_)));
        EXPECT_EQ(calls().callState(), State::ringing);
        ASSERT_TRUE(peer_.reaches(State::incoming));
        // The fallback is the opposite of the expected value, so a missing key fails the check and
        // cannot pass by accident. The checks on the peer's answers below choose their fallbacks
        // the same way.
        EXPECT_EQ(peer_.status().value("video", !test.video), test.video) << "the invite tells the call's kind";
        peer_.must({{"command", "answer"}, {"video", test.video}});
    } else {
        peer_.must({{"command", "call"}, {"room_id", roomId_.toStdString()}, {"user", ownId()},
                    {"video", test.video}});
        ASSERT_TRUE(reaches(State::incoming));
        EXPECT_EQ(calls().isVideoCall(), test.video);
        awaitTask(calls().answerCall(test.video));
    }
    ASSERT_TRUE(reaches(State::connected)) << ::testing::PrintToString(ourStates());
    ASSERT_TRUE(peer_.reaches(State::connected));
    // Kept while the call is up, because the log lines are matched against it after both sides are
    // idle again.
    const QString callId = calls().currentCallId().value_or(QString());
    EXPECT_EQ(peer_.status().value("call_id", ""), callId.toStdString());
    EXPECT_EQ(peer_.status().value("video", !test.video), test.video);

    if (test.video) {
        // Waits for decoded pictures before looking at their size. The peer is asked for the same,
        // as media flowing one way says nothing about the other.
        ASSERT_TRUE(awaitTask(endpoint_->receivesFrames(5)));
        EXPECT_EQ(endpoint_->remoteFrameSize(), kTestPicture);
        const PeerJson frames = peer_.must({{"command", "frames"}, {"count", 5}});
        EXPECT_TRUE(frames.value("received", false));
        EXPECT_EQ(QSize(frames.value("width", 0), frames.value("height", 0)), kTestPicture);

        // A camera turned off sends black, and its pictures come back when it is on again.
        calls().toggleCamera();
        EXPECT_TRUE(calls().isCameraOff());
        EXPECT_TRUE(peer_.must({{"command", "picture"}, {"dark", true}}).value("received", false));
        calls().toggleCamera();
        EXPECT_FALSE(calls().isCameraOff());
        EXPECT_TRUE(peer_.must({{"command", "picture"}, {"dark", false}}).value("received", false));
        // The peer's camera command is a toggle and answers with the status after it, so it is
        // sent twice: first to go dark, then to come back. We look at the received picture after
        // each.
        EXPECT_TRUE(peer_.must({{"command", "camera"}}).value("camera_off", false));
        EXPECT_TRUE(awaitTask(endpoint_->seesDarkPicture(true)));
        EXPECT_FALSE(peer_.must({{"command", "camera"}}).value("camera_off", true));
        EXPECT_TRUE(awaitTask(endpoint_->seesDarkPicture(false)));
    } else {
        EXPECT_TRUE(calls().isCameraOff()) << "a voice call has no camera";
        // No picture may have arrived, which shows that the voice call did not open a video stream
        // to us.
        EXPECT_EQ(endpoint_->remoteFrames(), 0);
    }
    EXPECT_TRUE(awaitTask(endpoint_->receivesRemoteAudio()));
    EXPECT_TRUE(peer_.must({{"command", "remote_audio"}}).value("received", false));
    calls().toggleMute();
    EXPECT_TRUE(calls().isMuted());
    EXPECT_TRUE(peer_.must({{"command", "mute"}}).value("muted", false));
    calls().toggleMute();
    EXPECT_FALSE(calls().isMuted());
    // Our microphone is on again here, but the peer's is still muted, so the call has to hold with
    // one side silent.
    EXPECT_EQ(peer_.status().value("state", ""), "connected") << "a toggle never ends the call";

    if (weHangUp)
        hangUpOurs();
    else
        peer_.must({{"command", "hangup"}});
    // Both sides have to be idle before the paths are compared, or the last states could still be
    // missing.
    ASSERT_TRUE(reaches(State::idle));
    ASSERT_TRUE(peer_.reaches(State::idle));
    EXPECT_TRUE(inOrder(ourStates(), test.weCall ? kCallerStates : kCalleeStates))
        << ::testing::PrintToString(ourStates());
    EXPECT_TRUE(inOrder(peer_.states(), test.weCall ? kCalleeStates : kCallerStates))
        << ::testing::PrintToString(peer_.states());
    EXPECT_FALSE(calls().isMuted()) << "a new call starts unmuted";

    // The history row is read on each side separately. Both must show the ended text, whichever
    // side placed the call or hung up.
    EXPECT_EQ(ourCallRows(roomId_, 1), std::vector<std::string>({"Đã kết thúc"}));
    EXPECT_EQ(peer_.callRows(roomId_, 1), std::vector<std::string>({"Đã kết thúc"}));

    // Follows the tag directly in the lines of the signalling steps, so these are found for this
    // very call and room and not for some other one.
    const QString where = QStringLiteral(" call=") + callId + QStringLiteral(" room=") + roomId_;
    const QStringList ours = voipDiagLines();
    const QStringList theirs = peerDiag(peer_);
    // Sorts the two logs by role, so the checks below need no case for who called.
    const QStringList& caller = test.weCall ? ours : theirs;
    const QStringList& callee = test.weCall ? theirs : ours;
    EXPECT_TRUE(hasLine(callee, QStringLiteral("[INVITE_RECEIVED]") + where)) << callee.join(u'\n').toStdString();
    EXPECT_TRUE(hasLine(callee, QStringLiteral("[ANSWER_SENT]") + where));
    EXPECT_TRUE(hasLine(caller, QStringLiteral("[ANSWER_RECEIVED]") + where)) << caller.join(u'\n').toStdString();
    EXPECT_TRUE(hasLine(caller, QStringLiteral("[SELECT_ANSWER_SENT]") + where));
    // The media and connection lines are looked for on both sides by tag alone, four tags on each.
    for (const QStringList* side : {&caller, &callee})
        for (const char* tag : {"[LOCAL_MEDIA_OK] ", "[REMOTE_TRACK] ", "[PC_STATE] ", "[ICE_STATE] "})
            EXPECT_TRUE(hasLine(*side, QString::fromLatin1(tag))) << tag;
}

// The four cases cover both directions, both kinds of call and each side hanging up. The names
// become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Calls, CallBothWaysTest,
                         ::testing::Values(CallCase{"OurVideoCallTheyHangUp", true, true, false},
                                           CallCase{"TheirVideoCallWeHangUp", false, true, false},
                                           CallCase{"OurVoiceCallWeHangUp", true, false, true},
                                           CallCase{"TheirVoiceCallTheyHangUp", false, false, true}),
                         [](const ::testing::TestParamInfo<CallCase>& info) { return info.param.name; });

// Calls that end in other ways than a plain hang-up after talking, each checked in the states and
// in the history rows of the room.
class CallEndingsTest : public CallPeersTest {
protected:
    std::string ownId() const { return client().userId().value_or(""); }
    // Returns when the caller's start has finished. That does not mean the invite has arrived
    // here, so tests still wait for incoming.
    void theyCall(CallPeerProgram& caller, const QString& roomId)
    {
        caller.must({{"command", "call"}, {"room_id", roomId.toStdString()}, {"user", ownId()}, {"video", true}});
    }
};

TEST_F(CallEndingsTest, ADeclinedCallEndsForTheCallerAndBothHistoriesSayDeclined)
{
    theyCall(peer_, roomId_);
    ASSERT_TRUE(reaches(State::incoming));
    calls().rejectCall();
    ASSERT_TRUE(peer_.reaches(State::idle));
    ASSERT_TRUE(reaches(State::idle));
    // The list leaves out connected, which the peer never gets to in a declined call.
    EXPECT_TRUE(inOrder(peer_.states(), {"calling", "ringing", "ended", "idle"}))
        << ::testing::PrintToString(peer_.states());
    EXPECT_EQ(ourCallRows(roomId_, 1), std::vector<std::string>({"Đã từ chối"}));
    EXPECT_EQ(peer_.callRows(roomId_, 1), std::vector<std::string>({"Đã từ chối"}));
}

// The same hang-up is told differently by role: the caller reads that nobody answered, the callee
// that a call was missed. The reason passed below makes the time-out happen without waiting for
// it.
TEST_F(CallEndingsTest, ACallNobodyAnswersIsUnansweredForTheCallerAndMissedForTheCallee)
{
    awaitTask(calls().startVideoCall(roomId_, QString::fromStdString(peerId_)));
    ASSERT_TRUE(peer_.reaches(State::incoming));
    // What the outgoing page sends once it rang for 30 s.
    calls().hangUp(QStringLiteral("invite_timeout"));
    ASSERT_TRUE(peer_.reaches(State::idle));
    ASSERT_TRUE(reaches(State::idle));
    EXPECT_EQ(ourCallRows(roomId_, 1), std::vector<std::string>({"Không được trả lời"}));
    EXPECT_EQ(peer_.callRows(roomId_, 1), std::vector<std::string>({"Cuộc gọi nhỡ"}));
}

// A failed answer must not leave the caller ringing. It has to end the call on the other side as
// well, and the row must name a failure and not a missed call.
TEST_F(CallEndingsTest, AnAnswerWithoutMicrophoneEndsTheCallersRingingAndBothHistoriesSayFailed)
{
    theyCall(peer_, roomId_);
    ASSERT_TRUE(reaches(State::incoming));
    // Makes sure that the caller has got as far as ringing before the answer fails, so its path
    // below is complete.
    ASSERT_TRUE(peer_.reaches(State::ringing));
    {
        // This process's engine now looks for real devices, and the machine has none.
        testing::EnvironmentScope noTestMedia("TESSALY_CALL_TEST_MEDIA", QByteArray());
        qunsetenv("TESSALY_CALL_TEST_MEDIA");
        try {
            awaitTask(calls().answerCall(true));
            // On a machine with a microphone the answer succeeds, and the call is ended before the
            // skip leaves the test.
            calls().hangUp();
            GTEST_SKIP() << "this machine has a microphone";
        } catch (const std::exception&) {
        }
    }
    // No time-out of the caller's runs here: only our hang-up ends its ringing.
    ASSERT_TRUE(peer_.reaches(State::idle)) << ::testing::PrintToString(peer_.states());
    EXPECT_TRUE(inOrder(peer_.states(), {"calling", "ringing", "ended", "idle"}))
        << ::testing::PrintToString(peer_.states());
    // With a single expected state, inOrder tells whether it occurs at all.
    EXPECT_FALSE(inOrder(peer_.states(), {"connected"}));
    ASSERT_TRUE(reaches(State::idle));
    EXPECT_EQ(peer_.callRows(roomId_, 1), std::vector<std::string>({"Cuộc gọi thất bại"}));
    // Our hang-up as the room gives it back, not "Cuộc gọi nhỡ".
    EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        return ourCallRows(roomId_, 1) == std::vector<std::string>({"Cuộc gọi thất bại"});
    }));
}

// The third account has a direct room of its own with us, so its invite arrives beside the running
// call and not in that call's room.
TEST_F(CallEndingsTest, AThirdCallerGetsBusyWhileTheCallGoesOn)
{
    CallPeerProgram third;
    const std::string thirdId = third.registerAccount(server_.url(), testing::uniqueLocalpart("third"));
    ASSERT_FALSE(thirdId.empty());
    const QString thirdRoom = directRoomWith(third, thirdId);

    awaitTask(calls().startVideoCall(roomId_, QString::fromStdString(peerId_)));
    ASSERT_TRUE(peer_.reaches(State::incoming));
    peer_.must({{"command", "answer"}, {"video", true}});
    ASSERT_TRUE(reaches(State::connected));
    // Compared again after the third call, to show that the line still carries the same call and
    // not a new one in the same state.
    const QString callId = calls().currentCallId().value_or(QString());

    theyCall(third, thirdRoom);
    // The third caller gets to idle through our reject alone; nobody here answers or declines by
    // hand.
    ASSERT_TRUE(third.reaches(State::idle)) << "the busy reject ends the third caller's call";
    EXPECT_EQ(third.callRows(thirdRoom, 1), std::vector<std::string>({"Đã từ chối"}));
    EXPECT_EQ(ourCallRows(thirdRoom, 1), std::vector<std::string>({"Đã từ chối"}));
    EXPECT_EQ(calls().callState(), State::connected);
    EXPECT_EQ(calls().currentCallId(), callId);
    EXPECT_EQ(peer_.status().value("state", ""), "connected");
    // Asks for frames after the refusal, because an unchanged state alone would not show that the
    // media still runs.
    EXPECT_TRUE(awaitTask(endpoint_->receivesFrames(3))) << "the first call's media goes on";
    calls().hangUp();
    ASSERT_TRUE(reaches(State::idle));
}

// The peer process is killed, so no hang-up comes from it. We have to notice the loss from the
// connection and end the call ourselves.
TEST_F(CallEndingsTest, APeerThatDiesMidCallIsGivenUpAsInterrupted)
{
    awaitTask(calls().startVideoCall(roomId_, QString::fromStdString(peerId_)));
    ASSERT_TRUE(peer_.reaches(State::incoming));
    peer_.must({{"command", "answer"}, {"video", true}});
    ASSERT_TRUE(reaches(State::connected));
    ASSERT_TRUE(awaitTask(endpoint_->receivesFrames(3)));
    // While the call runs its history has no end event yet, so the row says that the outcome is
    // not known. The check at the end shows this text replaced.
    ASSERT_EQ(ourCallRows(roomId_, 1), std::vector<std::string>({"Chưa rõ kết quả"}));

    peer_.kill();
    // Waited for on its own, so that a failure tells whether the loss went unnoticed or the
    // give-up never came.
    ASSERT_TRUE(reaches(State::reconnecting)) << ::testing::PrintToString(ourStates());
    // The give-up runs 20 s after the connection broke.
    ASSERT_TRUE(reaches(State::idle));
    EXPECT_TRUE(inOrder(ourStates(), {"connected", "reconnecting", "ended", "idle"}))
        << ::testing::PrintToString(ourStates());
    // Our hang-up "ice_failed" as the room gives it back.
    EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        return ourCallRows(roomId_, 1) == std::vector<std::string>({"Bị gián đoạn"});
    }));
}

} // namespace
} // namespace tessaly::core
