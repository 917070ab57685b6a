/*
 * Tests the signalling service by itself, over a fake channel, a manual clock and a fake media
 * engine. Events go in through the channel's deliver methods, and the outcome is read from the
 * events the channel recorded, from the callbacks collected in reports_ and from the current call
 * id. Deadlines pass only when a test advances the clock. Sends are coroutines, so tests check
 * sentType before they read an expected event, and several call settle before they assert that
 * nothing more happened.
 */
#include "core/voip/call_errors.h"
#include "tests/core/voip/call_fixture.h"

#include <QRegularExpression>

namespace tessaly::core::call_testing {
namespace {

using namespace std::chrono_literals;
using tessaly::testing::awaitTask;

std::vector<std::string> keysOf(const Json& object)
{
    // Depends on Json being the ordered variant, which iterates in insertion order. With the
    // sorted default type the order checks in the tests would prove nothing.
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Callback results in order of arrival. In the pairs the call id comes first and the reason
// second.
struct Reports {
    std::vector<QString> incoming;
    std::vector<QString> answered;
    std::vector<QString> connected;
    std::vector<std::pair<QString, QString>> hangups;
    std::vector<std::pair<QString, QString>> rejections;
    std::vector<QString> ended;
};

class MatrixVoIPServiceTest : public CallFixture {
protected:
    MatrixVoIPServiceTest()
    {
        CallSignalCallbacks callbacks;
        callbacks.onIncomingCall = [this](QString, QString callId, QString, bool video) {
            reports_.incoming.push_back(callId);
            lastVideo_ = video;
        };
        callbacks.onCallAnswered = [this](QString callId) { reports_.answered.push_back(callId); };
        callbacks.onCallConnected = [this](QString callId) { reports_.connected.push_back(callId); };
        callbacks.onCallHangup = [this](QString callId, QString reason) { reports_.hangups.emplace_back(callId, reason); };
        callbacks.onCallRejected = [this](QString callId, QString reason) {
            reports_.rejections.emplace_back(callId, reason);
        };
        callbacks.onCallEnded = [this](QString callId, std::chrono::milliseconds) { reports_.ended.push_back(callId); };
        service_.setCallbacks(std::move(callbacks));
    }
    // reports_ is declared after service_ and so destroyed before it. Disposing in the destructor
    // body ends the call while the lists that the callbacks fill still exist.
    ~MatrixVoIPServiceTest() override { service_.dispose(); }

    // Without a call it falls back to the id that takeIncoming uses by default.
    QString currentCall() const override { return service_.currentCallId().value_or(QStringLiteral("peer-call")); }

    CallRoomEvent invite(const QString& callId, const char* sdp = kVideoOffer, Json extra = Json::object())
    {
        Json content{{"party_id", "PEERDEV"}, {"lifetime", 60000}, {"offer", {{"type", "offer"}, {"sdp", sdp}}}};
        // Keys in extra replace the defaults of the same name.
        content.update(extra);
        return event("m.call.invite", kPeer, content, callId);
    }
    void placeCall()
    {
        awaitTask(service_.startVideoCall(kRoom, kPeer));
        ASSERT_TRUE(service_.currentCallId());
    }
    void takeIncoming(const QString& callId = QStringLiteral("peer-call"))
    {
        channel_->deliver(invite(callId));
        // Needs no waiting, because the service takes an invite while it is being delivered.
        ASSERT_EQ(service_.currentCallId(), callId);
    }
    Json answerFrom(const char* party) const
    {
        return {{"party_id", party}, {"answer", {{"type", "answer"}, {"sdp", "v=0\r\ns=answer\r\n"}}}};
    }

    // Members of the base fixture are built first, so channelOwner_ is ready to be moved from;
    // tests go on reaching the channel through channel_.
    MatrixVoIPService service_{std::move(channelOwner_), media(), clock_};
    Reports reports_;
    bool lastVideo_ = false;
};

TEST_F(MatrixVoIPServiceTest, AnInviteCarriesItsKeysInOrderWithVersionOneAndTheDeviceAsParty)
{
    placeCall();
    const auto invites = channel_->sentOfType(QStringLiteral("m.call.invite"));
    ASSERT_EQ(invites.size(), 1u);
    const Json& content = invites[0].content;
    EXPECT_EQ(keysOf(content), (std::vector<std::string>{"call_id", "party_id", "version", "lifetime", "offer"}));
    EXPECT_EQ(content["version"], "1");
    EXPECT_EQ(content["party_id"], "MYDEVICE");
    EXPECT_EQ(content["lifetime"], 60000);
    EXPECT_EQ(keysOf(content["offer"]), (std::vector<std::string>{"type", "sdp"}));
    EXPECT_EQ(content["offer"]["sdp"], engine_.offerSdp.toStdString());
    const QString callId = QString::fromStdString(content["call_id"]);
    // The id holds the clock's time and a number below 2^30 (1073741824). For
    // veska_1760000000000_42, section 2 is "42".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^veska_%1_\\d+$").arg(clock_->nowMs())).match(callId).hasMatch())
        << callId.toStdString();
    EXPECT_LT(callId.section(u'_', 2).toLongLong(), 1LL << 30);
    // A second call is refused with an exception while the first one stands; it does not replace
    // it.
    EXPECT_THROW(awaitTask(service_.startVoiceCall(kRoom, kPeer)), CallError);
}

TEST_F(MatrixVoIPServiceTest, WithoutADeviceThePartyIsUnknownAndAnUnknownRoomIsNamed)
{
    channel_->ownDeviceId.reset();
    channel_->rooms.clear();
    try {
        awaitTask(service_.startVoiceCall(kRoom, kPeer));
        FAIL() << "an unknown room was used";
    } catch (const CallError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Room not found: ") + kRoom);
    }
    EXPECT_FALSE(service_.currentCallId()) << "a call that was never placed holds nothing";
    channel_->rooms.insert(kRoom);
    // Also shows that the failed start left the line free, as placing a call would throw
    // otherwise.
    placeCall();
    EXPECT_EQ(channel_->sentOfType(QStringLiteral("m.call.invite")).back().content["party_id"], "unknown");
}

TEST_F(MatrixVoIPServiceTest, AnInviteIsTakenWithinItsLifetimeAndFiveSecondsOnly)
{
    const qint64 now = clock_->nowMs();
    // An invite is taken up to its lifetime plus 5000 ms, the limit included: with 60000 an age of
    // 65000 still rings and 65001 does not, and with 1000 the limit is 6000, so 7000 is too late.
    // A missing, zero or negative lifetime counts as 60000, which is why zero is still taken at
    // 64000. A timestamp ahead of the clock is no reason to refuse.
    const struct {
        const char* name;
        Json lifetime;
        qint64 ageMs;
        bool taken;
    } cases[] = {
        {"fresh", 60000, 0, true},
        {"within the grace", 60000, 65000, true},
        {"expired", 60000, 65001, false},
        {"no lifetime, late", nullptr, 64000, true},
        {"no lifetime, too late", nullptr, 66000, false},
        {"zero lifetime", 0, 64000, true},
        {"negative lifetime", -5, 66000, false},
        {"short lifetime", 1000, 7000, false},
        {"from the future", 60000, -30000, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString callId = QStringLiteral("c%1").arg(++n);
        CallRoomEvent offer = invite(callId);
        // Null in the table stands for a missing key, so the key is removed rather than sent as
        // null.
        if (c.lifetime.is_null())
            offer.content.erase("lifetime");
        else
            offer.content["lifetime"] = c.lifetime;
        // An age of -30000 puts the timestamp 30 seconds after the clock's time.
        offer.originServerTs = now - c.ageMs;
        channel_->deliver(offer);
        EXPECT_EQ(service_.currentCallId() == callId, c.taken);
        // Frees the line, or the next case would be turned away as busy whatever its age. It also
        // runs when the invite was refused and there is no call.
        service_.rejectCall();
    }
}

TEST_F(MatrixVoIPServiceTest, OwnAndIdlessInvitesAreIgnoredAndAVoiceOfferIsVoice)
{
    CallRoomEvent own = invite(QStringLiteral("own"));
    own.sender = kMe;
    channel_->deliver(own);
    CallRoomEvent idless = invite(QStringLiteral("idless"));
    idless.content["call_id"] = "";
    channel_->deliver(idless);
    EXPECT_TRUE(reports_.incoming.empty());
    // The video section has port 0 and no bundle-only line, so the offer counts as voice.
    channel_->deliver(invite(QStringLiteral("voice"), "v=0\r\nm=audio 9 RTP\r\nm=video 0 RTP\r\n"));
    ASSERT_EQ(reports_.incoming.size(), 1u);
    EXPECT_FALSE(lastVideo_);
}

TEST_F(MatrixVoIPServiceTest, ASecondInviteDuringACallIsRejectedBusyAndTheCallGoesOn)
{
    takeIncoming();
    // The first call is still ringing, not answered, and that is enough to be busy.
    channel_->deliver(invite(QStringLiteral("second")));
    ASSERT_TRUE(sentType(QStringLiteral("m.call.reject")));
    const SentEvent busy = channel_->sentOfType(QStringLiteral("m.call.reject")).front();
    EXPECT_EQ(busy.content["call_id"], "second");
    EXPECT_EQ(busy.content["reason"], "user_busy");
    EXPECT_EQ(keysOf(busy.content), (std::vector<std::string>{"call_id", "party_id", "version", "reason"}));
    EXPECT_EQ(service_.currentCallId(), QStringLiteral("peer-call"));
    EXPECT_EQ(reports_.incoming.size(), 1u);
}

TEST_F(MatrixVoIPServiceTest, ABlockedCallerIsNeitherRungNorToldTheUserIsBusy)
{
    takeIncoming();
    CallRoomEvent blocked = invite(QStringLiteral("blocked"));
    blocked.sender = QStringLiteral("@blocked:hs");
    channel_->blocked.insert(blocked.sender);
    // Silence is the point here: a busy reply would show the blocked caller that the user is in a
    // call.
    channel_->deliver(blocked);
    settle();
    EXPECT_TRUE(channel_->sentOfType(QStringLiteral("m.call.reject")).empty());
    EXPECT_EQ(service_.currentCallId(), QStringLiteral("peer-call"));

    // Frees the line, so the second delivery tests the block without a call in the way.
    service_.rejectCall();
    // Needs a new event id; with the old one the invite would be dropped as a duplicate and the
    // block would not be tested.
    blocked.eventId = QStringLiteral("$blocked-again");
    channel_->deliver(blocked);
    EXPECT_FALSE(service_.currentCallId());
    EXPECT_EQ(reports_.incoming, std::vector<QString>{QStringLiteral("peer-call")});
}

TEST_F(MatrixVoIPServiceTest, AnEventArrivingOnBothStreamsIsHandledOnceUntil200OthersPassed)
{
    const CallRoomEvent first = invite(QStringLiteral("dup"));
    channel_->deliver(first);
    // With the line free, handling the same event a second time would show as another incoming
    // call.
    service_.rejectCall();
    channel_->deliverBySync(first);
    EXPECT_EQ(reports_.incoming.size(), 1u);
    // The service remembers a limited number of event ids. These events match no call but still
    // push the first id out, so the same invite then rings as new. Each of them needs an event id
    // of its own for this to work.
    for (int i = 0; i < 200; ++i)
        channel_->deliver(event("m.call.candidates", kPeer, {}, QStringLiteral("none")));
    channel_->deliverBySync(first);
    EXPECT_EQ(reports_.incoming.size(), 2u);
}

TEST_F(MatrixVoIPServiceTest, OnlyThePeersEventsCountBesidesTheUsersOtherDevicesEndingAnIncomingCall)
{
    takeIncoming();
    // Three events that must change nothing: a hangup from a third user, an answer from the user's
    // own other device, and a hangup from the peer for a different call.
    channel_->deliver(event("m.call.hangup", QStringLiteral("@stranger:hs"), {{"reason", "user_hangup"}}));
    channel_->deliver(event("m.call.answer", kMe, answerFrom("OTHERDEV")));
    channel_->deliver(event("m.call.hangup", kPeer, {}, QStringLiteral("other-call")));
    settle();
    EXPECT_EQ(service_.currentCallId(), QStringLiteral("peer-call"));
    // Unlike the answer above, a hangup from the user's own other device does end an incoming
    // call, and its reason is passed on. No hangup is sent in return.
    channel_->deliver(event("m.call.hangup", kMe, {{"reason", "user_hangup"}}));
    EXPECT_FALSE(service_.currentCallId());
    ASSERT_EQ(reports_.hangups.size(), 1u);
    EXPECT_EQ(reports_.hangups[0], std::pair(QStringLiteral("peer-call"), QStringLiteral("user_hangup")));
    EXPECT_TRUE(channel_->sentOfType(QStringLiteral("m.call.hangup")).empty());

    // A caller's own other device counts for nothing.
    placeCall();
    channel_->deliver(event("m.call.hangup", kMe, {}));
    EXPECT_TRUE(service_.currentCallId());
}

TEST_F(MatrixVoIPServiceTest, AnAnswerSelectedForAnotherDeviceEndsTheIncomingCall)
{
    takeIncoming();
    // A selection that names this device leaves the call alone; only another party id ends it.
    channel_->deliver(event("m.call.select_answer", kPeer, {{"selected_party_id", "MYDEVICE"}}));
    EXPECT_TRUE(service_.currentCallId());
    channel_->deliver(event("m.call.select_answer", kPeer, {{"selected_party_id", "OTHERDEV"}}));
    EXPECT_FALSE(service_.currentCallId());
    ASSERT_EQ(reports_.hangups.size(), 1u);
    EXPECT_EQ(reports_.hangups[0].second, QStringLiteral("answered_elsewhere"));
    EXPECT_TRUE(channel_->sent.empty()) << "the peer hears nothing of a call answered elsewhere";
}

TEST_F(MatrixVoIPServiceTest, TheFirstAnswerIsAppliedAndSelectedLaterOnesAreIgnored)
{
    placeCall();
    const QString callId = *service_.currentCallId();
    channel_->deliver(event("m.call.answer", kPeer, answerFrom("PEERDEV")));
    ASSERT_TRUE(sentType(QStringLiteral("m.call.select_answer")));
    const Json select = channel_->sentOfType(QStringLiteral("m.call.select_answer")).front().content;
    EXPECT_EQ(keysOf(select), (std::vector<std::string>{"call_id", "party_id", "selected_party_id", "version"}));
    EXPECT_EQ(select["selected_party_id"], "PEERDEV");
    EXPECT_EQ(reports_.answered, std::vector<QString>{callId});
    // The call is reported as connected once the answer has been applied, before any further event
    // from the peer.
    EXPECT_EQ(reports_.connected, std::vector<QString>{callId});

    Json later = answerFrom("PEERDEV2");
    // A different session line makes it possible to tell below which of the two answers the
    // connection holds.
    later["answer"]["sdp"] = "v=0\r\ns=later\r\n";
    channel_->deliver(event("m.call.answer", kPeer, later));
    settle();
    EXPECT_EQ(reports_.answered.size(), 1u);
    EXPECT_EQ(channel_->sentOfType(QStringLiteral("m.call.select_answer")).size(), 1u);
    EXPECT_EQ(engine_.connections.back()->remoteDescription->sdp, QStringLiteral("v=0\r\ns=answer\r\n"));
}

TEST_F(MatrixVoIPServiceTest, AnAnswerThatCannotBeAppliedHangsUpWithUnknownError)
{
    placeCall();
    const QString callId = *service_.currentCallId();
    engine_.failing.insert(QStringLiteral("setRemoteDescription"));
    channel_->deliver(event("m.call.answer", kPeer, answerFrom("PEERDEV")));
    // The fault is on our side, so the peer is told by a hangup, and locally the call is reported
    // as ended and never as connected.
    ASSERT_TRUE(sentType(QStringLiteral("m.call.hangup")));
    EXPECT_EQ(channel_->sentOfType(QStringLiteral("m.call.hangup")).front().content["reason"], "unknown_error");
    EXPECT_EQ(reports_.ended, std::vector<QString>{callId});
    EXPECT_TRUE(reports_.connected.empty());
}

TEST_F(MatrixVoIPServiceTest, CandidatesGatheredWithin100msGoOutAsOneEvent)
{
    placeCall();
    ASSERT_TRUE(media().onIceCandidate);
    for (int i = 0; i < 3; ++i) {
        media().onIceCandidate({QStringLiteral("candidate:%1 1 udp 1 127.0.0.1 %2 typ host").arg(QString::number(i), QString::number(5000 + i)),
                                QStringLiteral("0"), 0});
        // The candidates come at 0, 40 and 80 ms, all within 100 ms, and the loop ends at 120.
        clock_->advance(40ms);
    }
    // A candidate of blanks only is dropped, so the batch below still has three entries.
    media().onIceCandidate({QStringLiteral("  "), QString(), std::nullopt});
    EXPECT_TRUE(channel_->sentOfType(QStringLiteral("m.call.candidates")).empty());
    // Brings the clock to 220 ms, 140 after the last real candidate, so the batch is due.
    clock_->advance(100ms);
    ASSERT_TRUE(sentType(QStringLiteral("m.call.candidates")));
    const auto batches = channel_->sentOfType(QStringLiteral("m.call.candidates"));
    ASSERT_EQ(batches.size(), 1u);
    const Json& candidates = batches[0].content["candidates"];
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(keysOf(candidates[0]), (std::vector<std::string>{"candidate", "sdpMid", "sdpMLineIndex"}));
    EXPECT_EQ(candidates[2]["sdpMLineIndex"], 0);

    // A failed batch is dropped, and nothing waits once the call ended.
    channel_->failing.insert(QStringLiteral("m.call.candidates"));
    media().onIceCandidate({QStringLiteral("candidate:9 1 udp 1 127.0.0.1 6000 typ host"), QString(), std::nullopt});
    clock_->advance(100ms);
    // The channel records a send before it throws, so the failed batch raises the count to two.
    ASSERT_TRUE(QTest::qWaitFor([&] { return channel_->sentOfType(QStringLiteral("m.call.candidates")).size() == 2; },
                                tessaly::testing::kAwaitCeilingMs));
    channel_->failing.clear();
    media().onIceCandidate({QStringLiteral("candidate:10 1 udp 1 127.0.0.1 6001 typ host"), QString(), std::nullopt});
    // Hanging up discards the candidate still waiting for its batch, so a whole second later the
    // count is still two.
    service_.hangUp();
    clock_->advance(1s);
    settle();
    EXPECT_EQ(channel_->sentOfType(QStringLiteral("m.call.candidates")).size(), 2u);
}

TEST_F(MatrixVoIPServiceTest, RemoteCandidatesReachTheMediaAfterTheOfferInOrder)
{
    takeIncoming();
    // Of the four entries only the first and the last are kept; the blank candidate and the plain
    // string are skipped without losing the rest. The index "1" given as text is read as 1, and
    // 0.7 is cut to 0.
    channel_->deliver(event("m.call.candidates", kPeer,
                            {{"candidates",
                              {{{"candidate", "candidate:1 1 udp 1 10.0.0.1 1 typ host"}, {"sdpMid", "0"},
                                {"sdpMLineIndex", "1"}},
                               {{"candidate", "   "}},
                               "not an object",
                               {{"candidate", "candidate:2 1 udp 1 10.0.0.2 2 typ host"}, {"sdpMLineIndex", 0.7}}}}}));
    settle();
    // The candidates came before there was a connection. They are held until answering has applied
    // the offer, then added in the order of arrival.
    awaitTask(service_.answerCall(true));
    const auto& added = engine_.connections.back()->candidates;
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].sdpMLineIndex, 1);
    EXPECT_EQ(added[0].sdpMid, QStringLiteral("0"));
    EXPECT_EQ(added[1].candidate, QStringLiteral("candidate:2 1 udp 1 10.0.0.2 2 typ host"));
    EXPECT_EQ(added[1].sdpMLineIndex, 0);
    EXPECT_EQ(reports_.connected, std::vector<QString>{QStringLiteral("peer-call")});
    const Json answer = channel_->sentOfType(QStringLiteral("m.call.answer")).front().content;
    EXPECT_EQ(keysOf(answer), (std::vector<std::string>{"call_id", "party_id", "version", "answer"}));
}

TEST_F(MatrixVoIPServiceTest, ARenegotiationOfferWithoutDescriptionIsAnsweredUnderBothKeys)
{
    takeIncoming();
    awaitTask(service_.answerCall(false));
    // The offer stands under "offer" alone, so the service has to accept that key when
    // "description" is missing.
    channel_->deliver(event("m.call.negotiate", kPeer,
                            {{"lifetime", 60000}, {"offer", {{"type", "offer"}, {"sdp", kVoiceOffer}}}}));
    ASSERT_TRUE(sentType(QStringLiteral("m.call.negotiate")));
    const Json reply = channel_->sentOfType(QStringLiteral("m.call.negotiate")).front().content;
    EXPECT_EQ(keysOf(reply),
              (std::vector<std::string>{"call_id", "party_id", "version", "lifetime", "description", "answer"}));
    EXPECT_EQ(reply["description"]["type"], "answer");
    EXPECT_EQ(reply["answer"], reply["description"]);
    EXPECT_EQ(engine_.connections.size(), 1u) << "answered on the existing connection";

    // A description that is no object with both fields is ignored.
    channel_->deliver(event("m.call.negotiate", kPeer, {{"description", {{"sdp", "x"}}}}));
    settle();
    EXPECT_EQ(channel_->sentOfType(QStringLiteral("m.call.negotiate")).size(), 1u);
}

TEST_F(MatrixVoIPServiceTest, HangingUpEndsTheCallAtOnceEvenWhenTheHangupCannotGoOut)
{
    placeCall();
    const QString callId = *service_.currentCallId();
    // The send of the hangup never completes, so a service that waited for it would keep the call
    // for good.
    channel_->hanging.insert(QStringLiteral("m.call.hangup"));
    service_.hangUp();
    // Checked straight after hangUp, without running the event loop: the line is free before the
    // hangup has gone out.
    EXPECT_FALSE(service_.currentCallId());
    EXPECT_EQ(reports_.ended, std::vector<QString>{callId});
    ASSERT_TRUE(sentType(QStringLiteral("m.call.hangup")));
    const Json hangup = channel_->sentOfType(QStringLiteral("m.call.hangup")).front().content;
    EXPECT_EQ(keysOf(hangup), (std::vector<std::string>{"call_id", "party_id", "version", "reason"}));
    EXPECT_EQ(hangup["reason"], "user_hangup");
    // The next call waits for the media of the last one, then goes out.
    clock_->advance(1ms);
    placeCall();
    EXPECT_NE(*service_.currentCallId(), callId);
}

TEST_F(MatrixVoIPServiceTest, DisposingEndsTheCallLocallyWithoutAWordToThePeer)
{
    takeIncoming();
    service_.dispose();
    EXPECT_FALSE(service_.currentCallId());
    // Disposal is no normal end of a call: neither onCallEnded nor a hangup to the peer follows.
    EXPECT_TRUE(reports_.ended.empty());
    // A disposed service no longer reacts to the channel, so this invite is not reported.
    channel_->deliver(invite(QStringLiteral("after")));
    EXPECT_EQ(reports_.incoming.size(), 1u);
    settle();
    EXPECT_TRUE(channel_->sent.empty());
}

TEST(HasActiveVideoMediaTest, TheFirstVideoSectionDecidesAndPortZeroIsVoice)
{
    // The first video section decides, so port 0 followed by a second section with port 9 is
    // voice. That case also has leading blanks, which are skipped: if the indented line were
    // missed, the second section would make it video. Text such as "m=video" inside an attribute
    // line does not count. A bundle-only line turns port 0 into active video only within the video
    // section itself, which is why the last case, where it follows the audio line, is voice.
    const std::pair<std::optional<QString>, bool> cases[] = {
        {std::nullopt, false},
        {QStringLiteral("v=0\r\nm=audio 9 RTP\r\n"), false},
        {QString::fromLatin1(kVideoOffer), true},
        {QStringLiteral("v=0\r\n  m=video 0 RTP\r\nm=video 9 RTP\r\n"), false},
        {QStringLiteral("v=0\na=x:m=video 9\n"), false},
        // A max-bundle offer: the video section rides on the first one's port.
        {QStringLiteral("v=0\r\nm=audio 9 RTP\r\nm=video 0 RTP\r\na=bundle-only\r\n"), true},
        {QStringLiteral("v=0\r\nm=video 0 RTP\r\na=mid:1\r\nm=audio 9 RTP\r\na=bundle-only\r\n"), false},
    };
    for (const auto& [sdp, video] : cases)
        EXPECT_EQ(MatrixVoIPService::hasActiveVideoMedia(sdp), video) << sdp.value_or(QStringLiteral("none")).toStdString();
}

} // namespace
} // namespace tessaly::core::call_testing
