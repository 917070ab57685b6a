/*
 * Runs the real signalling service over the real Matrix channel, with a matrix-nio peer at the
 * other end and only the media engine faked. The tests have the peer send call events and then
 * either wait for the service's state or ask the peer what it read, so checks on event content
 * apply to what arrived in the encrypted room. The fixture installs its fake engine in the
 * process-wide WebRTCService, and TearDown has to take it out again before the engine is
 * destroyed.
 */
#include "core/voip/call_clock.h"
#include "core/voip/matrix_call_signal_channel.h"
#include "core/voip/matrix_voip_service.h"
#include "core/voip/webrtc_service.h"
#include "tests/core/rooms/encrypted_peer_room.h"
#include "tests/support/fake_webrtc_engine.h"

#include <QRegularExpression>
#include <QTest>

namespace tessaly::core {
namespace {

using PeerJson = nlohmann::json;

// Both sections have a non-zero port, so an invite with this offer is reported as a video call.
const char* kPeerOffer = "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\nm=video 9 UDP/TLS/RTP/SAVPF 96\r\n";

// Our call signalling in an encrypted room with an independent matrix-nio
// peer that reads what we send and sends to us; the media engine is a fake.
class CallSignallingDevserverTest : public EncryptedPeerRoomTest {
protected:
    void SetUp() override
    {
        EncryptedPeerRoomTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the room and client are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        WebRTCService::instance().setEngine(&engine_);
        roomId_ = encryptedRoomWithPeer("callpeer", "Gọi");
        auto channel = std::make_unique<MatrixCallSignalChannel>(client());
        // Taken before the move on the next line empties the unique_ptr; from then on the service
        // owns the channel, and this pointer is good only while service_ is.
        channel_ = channel.get();
        service_ = std::make_unique<MatrixVoIPService>(std::move(channel), WebRTCService::instance(), CallClock::system());
        CallSignalCallbacks callbacks;
        callbacks.onIncomingCall = [this](QString, QString callId, QString, bool video) {
            incoming_.emplace_back(callId, video);
        };
        callbacks.onCallHangup = [this](QString callId, QString reason) { hangups_.emplace_back(callId, reason); };
        service_->setCallbacks(std::move(callbacks));
    }
    void TearDown() override
    {
        // SetUp may have returned before it created the service.
        if (service_)
            service_->dispose();
        // Waits for the media to close while the engine is still installed. The shared instance
        // outlives this fixture, so the candidate callback and the engine pointer are cleared
        // next, or the following test would inherit both.
        awaitTask(WebRTCService::instance().hangUp());
        WebRTCService::instance().onIceCandidate = nullptr;
        WebRTCService::instance().setEngine(nullptr);
        EncryptedPeerRoomTest::TearDown();
    }

    std::string ownId() const { return client().userId().value_or(""); }

    // What the peer read of that type from the sender, once `count` arrived.
    PeerJson readByPeer(testing::E2eePeer& peer, const char* type, const std::string& sender, int count = 1)
    {
        // The count covers matching events from the whole room history, not just new ones, so a
        // test that expects a second event of a type has to ask for two.
        const PeerJson answer = peer.run({{"command", "room_events"}, {"room_id", roomId_.toStdString()},
                                          {"sender", sender}, {"type", type}, {"count", count},
                                          {"timeout", testing::kAwaitCeilingSeconds}});
        // Only a non-fatal failure. When the reply holds no events the caller gets an empty array,
        // and its at(0) throws.
        EXPECT_TRUE(testing::ok(answer));
        return answer.value("events", PeerJson::array());
    }
    PeerJson readByPeer(const char* type) { return readByPeer(peer_, type, ownId()); }
    void sendFrom(testing::E2eePeer& peer, const char* type, PeerJson content)
    {
        // Replaces a version or party_id already in the content, so whatever login sends the
        // event, its party is NIOPEER.
        content["version"] = "1";
        content["party_id"] = "NIOPEER";
        EXPECT_TRUE(testing::ok(peer.run({{"command", "send_event"}, {"room_id", roomId_.toStdString()},
                                          {"type", type}, {"content", content}})));
    }
    PeerJson inviteContent(const char* callId)
    {
        return {{"call_id", callId}, {"lifetime", 60000}, {"offer", {{"type", "offer"}, {"sdp", kPeerOffer}}}};
    }
    bool ringing(const QString& callId)
    {
        // Keeps the event loop running while it polls, which the service needs to receive
        // anything. A different call id counts as not ringing and ends in false at the ceiling.
        return QTest::qWaitFor([&] { return service_->currentCallId() == callId; }, testing::kAwaitCeilingMs);
    }

    // Declared before service_ and therefore destroyed after it.
    testing::FakeWebRtcEngine engine_;
    MatrixCallSignalChannel* channel_ = nullptr;
    QString roomId_;
    std::unique_ptr<MatrixVoIPService> service_;
    // The call id and whether the invite was reported as video.
    std::vector<std::pair<QString, bool>> incoming_;
    std::vector<std::pair<QString, QString>> hangups_;
};

// Takes one outgoing call from invite to hang-up and reads every step back at the peer. The order
// matters, because the selection is sent only in reaction to the peer's answer.
TEST_F(CallSignallingDevserverTest, ThePeerReadsOurInviteCandidatesAnswerSelectionAndHangup)
{
    awaitTask(service_->startVideoCall(roomId_, QString::fromStdString(peerId_)));
    // Kept as a copy, because the service has no current call after hangUp while the hangup event
    // is still compared with this id.
    const std::string callId = service_->currentCallId().value_or(QString()).toStdString();
    // Fatal, because back() on an empty vector below would be undefined.
    ASSERT_FALSE(engine_.connections.empty());
    // Emitted without returning to the event loop, so all three fall into one batch. For i = 2 the
    // line reads candidate:2 with port 40002.
    for (int i = 0; i < 3; ++i)
        Q_EMIT engine_.connections.back()->iceCandidateGathered(
            {QStringLiteral("candidate:%1 1 udp 2122260223 127.0.0.1 %2 typ host").arg(QString::number(i), QString::number(40000 + i)),
             QStringLiteral("0"), 0});

    const PeerJson invite = readByPeer("m.call.invite").at(0);
    // PeerJson sorts its object keys, so the order in which they were sent shows only in this
    // separate array; comparing arrays checks the order as well as the names.
    EXPECT_EQ(invite["keys"], PeerJson({"call_id", "party_id", "version", "lifetime", "offer"}));
    const PeerJson& content = invite["content"];
    EXPECT_EQ(content["call_id"], callId);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^veska_\\d+_\\d+$"))
                    .match(QString::fromStdString(callId))
                    .hasMatch());
    EXPECT_EQ(content["version"], "1");
    EXPECT_EQ(content["party_id"], client().deviceId().value_or(""));
    EXPECT_EQ(content["lifetime"], 60000);
    EXPECT_EQ(content["offer"]["type"], "offer");

    const PeerJson candidates = readByPeer("m.call.candidates").at(0)["content"];
    EXPECT_EQ(candidates["call_id"], callId);
    EXPECT_EQ(candidates["candidates"].size(), 3u) << "three candidates within 100 ms go out together";

    sendFrom(peer_, "m.call.answer", {{"call_id", callId}, {"answer", {{"type", "answer"}, {"sdp", "v=0\r\n"}}}});
    // The selected party is the party_id that sendFrom put on the answer.
    const PeerJson select = readByPeer("m.call.select_answer").at(0);
    EXPECT_EQ(select["keys"], PeerJson({"call_id", "party_id", "selected_party_id", "version"}));
    EXPECT_EQ(select["content"]["selected_party_id"], "NIOPEER");

    service_->hangUp();
    const PeerJson hangup = readByPeer("m.call.hangup").at(0)["content"];
    EXPECT_EQ(hangup["call_id"], callId);
    EXPECT_EQ(hangup["reason"], "user_hangup");
}

TEST_F(CallSignallingDevserverTest, ThePeersInviteRingsASecondIsBusyAndItsRenegotiationIsAnswered)
{
    sendFrom(peer_, "m.call.invite", inviteContent("nio-call-1"));
    ASSERT_TRUE(ringing(QStringLiteral("nio-call-1")));
    ASSERT_EQ(incoming_.size(), 1u);
    EXPECT_TRUE(incoming_[0].second);

    // Sent while the first call is still ringing, so an unanswered call already makes the line
    // busy.
    sendFrom(peer_, "m.call.invite", inviteContent("nio-call-2"));
    const PeerJson busy = readByPeer("m.call.reject").at(0)["content"];
    EXPECT_EQ(busy["call_id"], "nio-call-2");
    EXPECT_EQ(busy["reason"], "user_busy");
    EXPECT_EQ(service_->currentCallId(), QStringLiteral("nio-call-1"));

    awaitTask(service_->answerCall(true));
    EXPECT_EQ(readByPeer("m.call.answer").at(0)["content"]["call_id"], "nio-call-1");

    // The offer comes under the key "offer" with no "description"; the reply must carry its answer
    // under both "description" and "answer".
    sendFrom(peer_, "m.call.negotiate",
             {{"call_id", "nio-call-1"}, {"lifetime", 60000}, {"offer", {{"type", "offer"}, {"sdp", kPeerOffer}}}});
    // The read is limited to our own user as sender, so the peer's negotiate event from just above
    // cannot be the one returned.
    const PeerJson negotiate = readByPeer("m.call.negotiate").at(0);
    EXPECT_EQ(negotiate["keys"],
              PeerJson({"call_id", "party_id", "version", "lifetime", "description", "answer"}));
    EXPECT_EQ(negotiate["content"]["description"]["type"], "answer");
    EXPECT_EQ(negotiate["content"]["answer"], negotiate["content"]["description"]);
}

TEST_F(CallSignallingDevserverTest, AnAnswerThatFailsHangsUpWithAReasonThePeerReads)
{
    struct Case {
        const char* callId;
        std::function<void()> fail;
        const char* reason;
    };
    const Case cases[] = {
        // The preferred and the simple capture both find no microphone.
        {"nio-no-mic",
         [this] {
             engine_.userMediaFailures = {plugins::MediaEngineError::deviceNotFound(),
                                          plugins::MediaEngineError::deviceNotFound()};
         },
         "user_media_failed"},
        {"nio-refused-offer", [this] { engine_.failing = {QStringLiteral("setRemoteDescription")}; }, "unknown_error"},
    };
    // Hangups from earlier cases stay in the room, so the first case waits for one and the second
    // for two.
    int hangupCount = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.callId);
        sendFrom(peer_, "m.call.invite", inviteContent(test.callId));
        ASSERT_TRUE(ringing(QString::fromUtf8(test.callId)));
        // The fault is set only once the call rings, so it hits the answering and not the arrival
        // of the invite.
        test.fail();
        EXPECT_ANY_THROW(awaitTask(service_->answerCall(false)));
        engine_.failing.clear();
        EXPECT_FALSE(service_->currentCallId()) << "the line is free for the next invite";
        const PeerJson hangups = readByPeer(peer_, "m.call.hangup", ownId(), ++hangupCount);
        // The array also holds the hangup of the previous case, so the right one is found by its
        // call id.
        const auto ours = std::find_if(hangups.begin(), hangups.end(), [&](const PeerJson& event) {
            return event["content"].value("call_id", "") == test.callId;
        });
        ASSERT_NE(ours, hangups.end());
        EXPECT_EQ((*ours)["content"]["reason"], test.reason);
    }
}

TEST_F(CallSignallingDevserverTest, AHangupFromTheUsersOtherDeviceEndsTheIncomingCall)
{
    testing::E2eePeer otherDevice;
    QTemporaryDir store;
    ASSERT_TRUE(testing::ok(otherDevice.run({{"command", "login"}, {"url", server_.url().toString().toStdString()},
                                             {"user", ownId()}, {"password", "pw-room-service"},
                                             {"store", store.path().toStdString()}})));
    ASSERT_TRUE(testing::ok(otherDevice.run({{"command", "join"}, {"room_id", roomId_.toStdString()}})));
    // The second login has to know a device of the peer before it sends into the encrypted room.
    ASSERT_TRUE(testing::ok(otherDevice.run({{"command", "await_devices"}, {"user", peerId_}, {"count", 1},
                                             {"timeout", testing::kAwaitCeilingSeconds}})));

    sendFrom(peer_, "m.call.invite", inviteContent("nio-call-3"));
    ASSERT_TRUE(ringing(QStringLiteral("nio-call-3")));
    // The sender is our own user on another login. Such a hangup is accepted because the call is
    // incoming.
    sendFrom(otherDevice, "m.call.hangup", {{"call_id", "nio-call-3"}, {"reason", "user_hangup"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service_->currentCallId(); }, testing::kAwaitCeilingMs));
    ASSERT_EQ(hangups_.size(), 1u);
    EXPECT_EQ(hangups_[0], std::pair(QStringLiteral("nio-call-3"), QStringLiteral("user_hangup")));
}

// The devserver hands an ignored user's events on, as a server that does not filter them.
TEST_F(CallSignallingDevserverTest, ABlockedPeersInviteNeverRingsAndRingsAgainOnceUnblocked)
{
    QSet<QString> invitesSeen;
    // Listens on the channel, below the service, to show that the blocked invite did arrive.
    // Without this an empty incoming_ could simply mean that nothing had come yet.
    QObject::connect(channel_, &CallSignalChannel::timelineEvent, channel_, [&](const QString&, const CallRoomEvent& event) {
        if (event.type == u"m.call.invite")
            invitesSeen.insert(QString::fromStdString(event.content.value("call_id", std::string())));
    });
    awaitTask(client().ignoreUser(peerId_));
    sendFrom(peer_, "m.call.invite", inviteContent("nio-blocked"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return invitesSeen.contains(QStringLiteral("nio-blocked")); },
                                testing::kAwaitCeilingMs));
    EXPECT_TRUE(incoming_.empty());
    EXPECT_FALSE(service_->currentCallId());

    awaitTask(client().unignoreUser(peerId_));
    sendFrom(peer_, "m.call.invite", inviteContent("nio-unblocked"));
    ASSERT_TRUE(ringing(QStringLiteral("nio-unblocked")));
    ASSERT_EQ(incoming_.size(), 1u) << "the invite sent while blocked stays unrung";
    EXPECT_EQ(incoming_[0].first, QStringLiteral("nio-unblocked"));
}

} // namespace
} // namespace tessaly::core
