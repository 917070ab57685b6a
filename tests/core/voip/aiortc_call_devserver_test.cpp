// Our calls against an independent media stack: aiortc with its own test
// tracks, signalling through matrix-nio in an encrypted direct room.
#include "tests/core/voip/call_endpoint_fixture.h"
#include "tests/platform/matrix/e2ee_peer_process.h"

namespace tessaly::core {
namespace {

using State = VeskaCallState;
using PeerJson = nlohmann::json;

// GoogleTest builds a new fixture for each test, so each one gets its own peer process, key store,
// account and room.
class AiortcCallTest : public CallEndpointTest {
protected:
    void SetUp() override
    {
        CallEndpointTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so it has to
        // be checked here before more is built on it.
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::string localpart = testing::uniqueLocalpart("aiortc");
        const std::optional<std::string> peerId =
            testing::registerDevserverAccount(server_.url(), localpart, "pw-aiortc-peer");
        ASSERT_TRUE(peerId);
        peerId_ = *peerId;
        roomId_ = awaitTask(rooms().createDM(QString::fromStdString(peerId_)));
        ASSERT_TRUE(testing::ok(peer_.run({{"command", "login"}, {"url", server_.url().toString().toStdString()},
                                           {"user", localpart}, {"password", "pw-aiortc-peer"},
                                           {"store", store_.path().toStdString()}})));
        ASSERT_TRUE(testing::ok(peer_.run({{"command", "join"}, {"room_id", roomId_.toStdString()}})));
        // The peer must know our device before it can share message keys with it, so it waits
        // until one is visible.
        ASSERT_TRUE(testing::ok(peer_.run({{"command", "await_devices"}, {"user", client().userId().value_or("")},
                                           {"count", 1}, {"timeout", testing::kAwaitCeilingSeconds}})));
        // Our side has to see the join as well, and only then is the call endpoint started.
        ASSERT_TRUE(joined(roomId_, peerId_));
        startEndpoint();
    }

    // Connected with the peer's pictures drawn here and ours counted there.
    void expectMediaBothWays()
    {
        // A fatal check leaves only this helper, so the calling test still goes on to its hang-up.
        ASSERT_TRUE(reaches(State::connected)) << ::testing::PrintToString(ourStates());
        EXPECT_TRUE(awaitTask(endpoint_->receivesFrames(5)));
        EXPECT_EQ(endpoint_->remoteFrameSize(), QSize(640, 480)) << "aiortc's test picture";
        const PeerJson media =
            peer_.run({{"command", "call_media"}, {"frames", 5}, {"timeout", testing::kAwaitCeilingSeconds}});
        ASSERT_TRUE(testing::ok(media));
        // The default values make a field missing from the reply fail the check instead of
        // throwing.
        EXPECT_EQ(media.value("state", ""), "connected");
        EXPECT_GE(media.value("frames", 0), 5) << media.dump();
        EXPECT_EQ(QSize(media.value("width", 0), media.value("height", 0)), QSize(640, 480)) << "our test picture";
    }

    // Declared before peer_ and so destroyed after it, which keeps the directory in place for as
    // long as the peer object exists.
    QTemporaryDir store_;
    testing::E2eePeer peer_{QStringLiteral("/usr/bin/python3"),
                            {QStringLiteral(TESSALY_AIORTC_PEER_PATH), QStringLiteral(TESSALY_NIO_PEER_DIR)}};
    std::string peerId_;
    QString roomId_;
};

TEST_F(AiortcCallTest, AiortcAnswersOurVideoCallAndBothSeeTheOthersPictures)
{
    awaitTask(calls().startVideoCall(roomId_, QString::fromStdString(peerId_)));
    const PeerJson answered =
        peer_.run({{"command", "answer_call"}, {"room_id", roomId_.toStdString()},
                   {"timeout", testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(testing::ok(answered));
    // Matching call ids show that the peer answered this very call.
    EXPECT_EQ(answered.value("call_id", ""), calls().currentCallId().value_or(QString()).toStdString());
    expectMediaBothWays();
    calls().hangUp();
    EXPECT_TRUE(reaches(State::idle));
}

// aiortc numbers its codecs otherwise and gives each bundled section ICE
// credentials of its own.
TEST_F(AiortcCallTest, WeAnswerAiortcsVideoCallAndBothSeeTheOthersPictures)
{
    // Started but not awaited, so that this side can see the call ring and answer it while the
    // command is still outstanding. Its reply is collected after the answer.
    QCoro::Task<PeerJson> placing = peer_.command(
        {{"command", "place_call"}, {"room_id", roomId_.toStdString()}, {"timeout", testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(reaches(State::incoming));
    EXPECT_TRUE(calls().isVideoCall());
    awaitTask(calls().answerCall(true));
    const PeerJson placed = awaitTask(std::move(placing));
    ASSERT_TRUE(testing::ok(placed));
    EXPECT_EQ(placed.value("call_id", ""), calls().currentCallId().value_or(QString()).toStdString());
    expectMediaBothWays();
    // The peer ends this call, so here our side must reach idle through a remote hang-up. The test
    // above covers the local one.
    ASSERT_TRUE(testing::ok(peer_.run({{"command", "hangup"}})));
    EXPECT_TRUE(reaches(State::idle));
}

} // namespace
} // namespace tessaly::core
