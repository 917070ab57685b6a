/*
 * Two complete VerificationRequest objects talk to each other through Flow, and the tests check
 * the state, cancel code and verified keys that each side ends with. A test calls the user's steps
 * (accept, startSas, confirm, cancel) and passes the returned messages to Flow::send, which
 * delivers them and the replies they cause. Success is covered over both transports, with
 * simultaneous starts, with older clients and with cross-signing. Failures are made by altering
 * messages in transit, sending them out of turn or moving the clock. A few tests call receive
 * directly to look at one side alone.
 */
#include "platform/matrix/verification/sas_verification.h"

#include "platform/matrix/verification/verification_cancel.h"
#include "verification_flow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tessaly::platform::matrix::verification {
namespace {

using namespace testing;
using Json = nlohmann::ordered_json;
using State = VerificationState;

void expectSameSas(const VerificationRequest& alice, const VerificationRequest& bob)
{
    // Two empty results would compare equal, so the values must first be present. ASSERT leaves
    // only this helper; the calling test goes on.
    ASSERT_TRUE(alice.decimals().has_value());
    EXPECT_EQ(alice.decimals(), bob.decimals());
    EXPECT_EQ(alice.emoji(), bob.emoji());
}

class SasOverTransport : public ::testing::TestWithParam<bool> {};

TEST_P(SasOverTransport, BothSidesReachDoneWithTheSameSas)
{
    // false sends to-device and true uses a room, where Alice starts without knowing which of
    // Bob's devices will answer.
    Flow flow(GetParam());
    flow.send(flow.alice, {flow.request()});
    EXPECT_EQ(flow.bob.state(), State::askAccept);
    // Bob's side takes the device from the request, and further down Alice's takes his from the
    // answer.
    EXPECT_EQ(flow.bob.theirDeviceId(), kAlice.deviceId);
    flow.send(flow.bob, flow.bob.accept());
    EXPECT_EQ(flow.alice.state(), State::askChoice);
    EXPECT_EQ(flow.alice.theirDeviceId(), kBob.deviceId);
    // This one send reaches the SAS on both sides: the messages that follow the start are replies
    // from receive, which Flow delivers until none is left, and no further user step is needed.
    flow.send(flow.alice, flow.alice.startSas());
    ASSERT_EQ(flow.alice.state(), State::askSas);
    ASSERT_EQ(flow.bob.state(), State::askSas);
    expectSameSas(flow.alice, flow.bob);
    EXPECT_TRUE(flow.alice.emoji().has_value());

    flow.send(flow.alice, flow.alice.confirm());
    EXPECT_EQ(flow.alice.state(), State::waitingSas);
    // Alice's MAC has already arrived, but Bob's user has not compared yet. Bob must keep it
    // without leaving askSas, and his own confirm then brings both sides to done.
    EXPECT_EQ(flow.bob.state(), State::askSas);
    flow.send(flow.bob, flow.bob.confirm());

    EXPECT_EQ(flow.alice.state(), State::done);
    EXPECT_EQ(flow.bob.state(), State::done);
    EXPECT_EQ(flow.alice.verifiedKeys(), std::vector<std::string>{"ed25519:BOBDEV"});
    EXPECT_EQ(flow.bob.verifiedKeys(), std::vector<std::string>{"ed25519:ALICEDEV"});
}

INSTANTIATE_TEST_SUITE_P(Transports, SasOverTransport, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "room" : "toDevice");
                         });

// Two starts cross on the way, and both sides must settle on the same one without another message.
// "@alice:example.org" sorts before "@bob:example.org", so Alice's start counts.
TEST(SasVerification, TheResponderMayStartAndASimultaneousStartOfTheSmallerIdWins)
{
    Flow flow;
    flow.exchangeUntilReady();
    // Both start before either start arrives; Alice's id is the smaller one.
    const VerificationMessages aliceStart = flow.alice.startSas();
    // Alice has already started when this arrives, so she disregards it and goes on waiting for an
    // answer to her own start.
    flow.send(flow.bob, flow.bob.startSas());
    EXPECT_EQ(flow.alice.state(), State::waitingKeys);
    // Bob now drops his own start and answers hers, which takes both to the SAS.
    flow.send(flow.alice, aliceStart);

    ASSERT_EQ(flow.alice.state(), State::askSas);
    ASSERT_EQ(flow.bob.state(), State::askSas);
    expectSameSas(flow.alice, flow.bob);
    flow.confirmBoth();
    EXPECT_EQ(flow.alice.state(), State::done);
    EXPECT_EQ(flow.bob.state(), State::done);
}

// The first two lists are what the start offers; the chosen fields are what Bob's accept must
// contain.
struct OfferCase {
    const char* name;
    Json macs;
    Json shown;
    const char* chosenMac;
    Json chosenShown;
};

void PrintTo(const OfferCase& offer, std::ostream* out)
{
    *out << offer.name;
}

class SasVerificationOffer : public ::testing::TestWithParam<OfferCase> {};

// What an older client's start offers decides what the accept chooses and what
// is shown.
TEST_P(SasVerificationOffer, AcceptChoosesFromTheOffer)
{
    Flow flow;
    // The start goes straight to Bob with no request before it, so he has to ask his user first.
    // Alice's object takes no part in this test.
    flow.bob.receive("m.key.verification.start", {{"from_device", kAlice.deviceId},
                                                  {"method", "m.sas.v1"},
                                                  {"key_agreement_protocols", Json::array({"curve25519-hkdf-sha256"})},
                                                  {"hashes", Json::array({"sha256"})},
                                                  {"message_authentication_codes", GetParam().macs},
                                                  {"short_authentication_string", GetParam().shown},
                                                  {"transaction_id", kTransaction}});
    ASSERT_EQ(flow.bob.state(), State::askAccept);
    // With a start already received, accepting yields the accept message itself and not a ready.
    const VerificationMessages accept = flow.bob.accept();
    ASSERT_EQ(accept.size(), 1U);
    EXPECT_EQ(accept[0].eventType, "m.key.verification.accept");
    // The empty default turns a missing field into a failed comparison instead of an exception.
    EXPECT_EQ(accept[0].content.value("message_authentication_code", ""), GetParam().chosenMac);
    EXPECT_EQ(accept[0].content["short_authentication_string"], GetParam().chosenShown);

    // Any well-formed public key will do here: the commitment in the accept covers Bob's key, so
    // Bob has nothing to check this one against.
    flow.bob.receive("m.key.verification.key",
                     {{"key", SasHolder::create().publicKey()}, {"transaction_id", kTransaction}});
    ASSERT_EQ(flow.bob.state(), State::askSas);
    EXPECT_TRUE(flow.bob.decimals().has_value());
    // Two chosen entries mean decimal and emoji; one means decimal alone, and then no emoji may be
    // shown.
    EXPECT_EQ(flow.bob.emoji().has_value(), GetParam().chosenShown.size() == 2);
}

// In "both" the newer MAC wins although it is offered second, and the accept lists decimal before
// emoji whatever the order of the offer. "oldMacOnly" falls back to the older method and passes
// over hmac-sha256, and "decimalOnly" drops the "qr" entry.
INSTANTIATE_TEST_SUITE_P(
    Offers, SasVerificationOffer,
    ::testing::Values(OfferCase{"both", Json::array({"hkdf-hmac-sha256", "hkdf-hmac-sha256.v2"}),
                                Json::array({"emoji", "decimal"}), "hkdf-hmac-sha256.v2",
                                Json::array({"decimal", "emoji"})},
                      OfferCase{"oldMacOnly", Json::array({"hkdf-hmac-sha256", "hmac-sha256"}),
                                Json::array({"decimal", "emoji"}), "hkdf-hmac-sha256",
                                Json::array({"decimal", "emoji"})},
                      OfferCase{"decimalOnly", Json::array({"hkdf-hmac-sha256.v2"}), Json::array({"decimal", "qr"}),
                                "hkdf-hmac-sha256.v2", Json::array({"decimal"})}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

// Older clients neither ask first nor send done; the flow ends with the MACs.
TEST(SasVerification, StartsAndAcceptsWithoutRequestAndEndsWithoutDone)
{
    Flow flow;
    // The last argument is false because a start without a request has to be addressed to a device
    // Alice already knows.
    VerificationRequestSetup setup = flow.setup(kAlice, kAliceKey, kBob, kBobKey, false);
    // Assigning into the member keeps its address, by which Flow::send tells the two sides apart.
    flow.alice = VerificationRequest::withoutRequest(std::move(setup));
    const VerificationMessages start = flow.alice.startSas();
    ASSERT_EQ(start.size(), 1U);
    ASSERT_EQ(start[0].eventType, "m.key.verification.start");

    // Bob has not agreed to anything yet, so the start stops at his askAccept and Alice waits for
    // his answer.
    flow.send(flow.alice, start);
    ASSERT_EQ(flow.bob.state(), State::askAccept);
    EXPECT_EQ(flow.alice.state(), State::waitingKeys);
    flow.send(flow.bob, flow.bob.accept());
    ASSERT_EQ(flow.bob.state(), State::askSas);
    expectSameSas(flow.alice, flow.bob);
    flow.confirmBoth();

    EXPECT_EQ(flow.alice.state(), State::done);
    EXPECT_EQ(flow.bob.state(), State::done);
    // Flow records what it delivers in both directions, so this covers both sides.
    for (const VerificationMessage& message : flow.sent)
        EXPECT_NE(message.eventType, "m.key.verification.done");
}

using Step = std::function<void(Flow&)>;

// Builds a step that sends a bare message from Bob at a moment when it is not due. It goes through
// Flow::send, so the cancel it provokes travels back to him. The pointer is captured as it is, so
// eventType must outlive the step, as a literal does.
Step bobSends(const char* eventType)
{
    return [eventType](Flow& flow) { flow.send(flow.bob, {{eventType, {{"transaction_id", kTransaction}}}}); };
}

struct FailureCase {
    const char* name;
    Tamper tamper;
    Step afterSas; // runs once the flow stopped, at the SAS unless the tampering
                   // stopped it before
    std::string_view code;
    // Alice's lookup then returns her own key as Bob's, so his genuine MAC does not match what she
    // computes.
    bool aliceKnowsAWrongKey = false;
};

void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

class SasVerificationFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SasVerificationFailure, BothSidesEndCancelledWithTheCode)
{
    Flow flow(false, GetParam().aliceKnowsAWrongKey ? kAliceKey : kBobKey);
    // Flow::send calls tamper without checking it, and calling an empty std::function throws, so a
    // case without tampering has to keep Flow's do-nothing default.
    if (GetParam().tamper)
        flow.tamper = GetParam().tamper;
    // Where tampering ends the flow early, the remaining steps still run on cancelled requests.
    // With "otherTransaction" the ready is refused, and startSas is called after that.
    flow.exchangeUntilSas();
    if (GetParam().afterSas)
        GetParam().afterSas(flow);

    EXPECT_EQ(flow.alice.state(), State::error);
    EXPECT_EQ(flow.bob.state(), State::error);
    EXPECT_EQ(flow.alice.cancelCode(), GetParam().code);
    // One side detects the problem, or its user cancels, and the other side takes code and reason
    // from the cancel message. Equal values show that they really travelled.
    EXPECT_EQ(flow.bob.cancelCode(), GetParam().code);
    EXPECT_FALSE(flow.alice.cancelReason().empty());
    EXPECT_EQ(flow.alice.cancelReason(), flow.bob.cancelReason());
    // A cancelled flow must no longer offer numbers to compare, nor report keys as verified.
    EXPECT_FALSE(flow.alice.decimals().has_value());
    EXPECT_TRUE(flow.alice.verifiedKeys().empty());
}

// Cases with a tamper function fail on the way to the SAS; those with a step reach it intact
// first. In "wrongDeviceKey" both users confirm, and the mismatch shows only when Alice checks
// Bob's MAC. In "startFromAnotherDevice" the start names a device other than the one that made the
// request.
INSTANTIATE_TEST_SUITE_P(
    Steps, SasVerificationFailure,
    ::testing::Values(
        FailureCase{"flippedCommitment",
                    onType("m.key.verification.accept",
                           [](Json& accept) {
                               std::string commitment = accept["commitment"];
                               // Swapping in another base64 letter keeps the value well formed, so
                               // it fails the comparison with the key and not the parsing. The
                               // choice between A and B guarantees a change.
                               commitment[0] = commitment[0] == 'A' ? 'B' : 'A';
                               accept["commitment"] = commitment;
                           }),
                    nullptr, cancel_code::mismatchedCommitment},
        FailureCase{"sasMismatch", nullptr, [](Flow& flow) { flow.send(flow.bob, flow.bob.mismatch()); },
                    cancel_code::mismatchedSas},
        FailureCase{"wrongDeviceKey", nullptr, [](Flow& flow) { flow.confirmBoth(); }, cancel_code::keyMismatch, true},
        FailureCase{"otherTransaction",
                    onType("m.key.verification.ready", [](Json& ready) { ready["transaction_id"] = "txn-2"; }), nullptr,
                    cancel_code::unknownTransaction},
        FailureCase{"startFromAnotherDevice",
                    onType("m.key.verification.start", [](Json& start) { start["from_device"] = "OTHERDEV"; }),
                    nullptr, cancel_code::invalidMessage},
        FailureCase{"unexpectedMessage", nullptr, bobSends("m.key.verification.accept"),
                    cancel_code::unexpectedMessage},
        FailureCase{"doneBeforeMac", nullptr, bobSends("m.key.verification.done"), cancel_code::unexpectedMessage},
        FailureCase{"unknownMethod",
                    onType("m.key.verification.start", [](Json& start) { start["method"] = "m.reciprocate.v1"; }),
                    nullptr, cancel_code::unknownMethod},
        FailureCase{"noCommonKeyAgreement",
                    onType("m.key.verification.start",
                           [](Json& start) { start["key_agreement_protocols"] = Json::array({"curve25519"}); }),
                    nullptr, cancel_code::unknownMethod},
        FailureCase{"malformedKey", onType("m.key.verification.key", [](Json& key) { key["key"] = "not a key"; }),
                    nullptr, cancel_code::invalidMessage},
        FailureCase{"acceptWithoutCommitment",
                    onType("m.key.verification.accept", [](Json& accept) { accept.erase("commitment"); }), nullptr,
                    cancel_code::invalidMessage},
        FailureCase{"timeout", nullptr,
                    [](Flow& flow) {
                        // The limit is reached at exactly ten minutes, so no extra millisecond is
                        // needed.
                        flow.now += 10 * kMinute;
                        flow.send(flow.alice, flow.alice.checkTimeout());
                    },
                    cancel_code::timeout},
        FailureCase{"userCancel", nullptr, [](Flow& flow) { flow.send(flow.bob, flow.bob.cancel()); },
                    cancel_code::user}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// With cross-signing the MACs also cover the master key each side trusts;
// the other side takes it only when it is the one it knows for them.
struct MasterKeyCase {
    const char* name;
    // The fields are, in order, the side's own master key, whether it trusts that key, and the
    // master key it knows for the other side.
    MasterKeys alice;
    MasterKeys bob;
    std::vector<std::string> aliceVerifies;
    std::vector<std::string> bobVerifies;
};

class SasMasterKeys : public ::testing::TestWithParam<MasterKeyCase> {};

TEST_P(SasMasterKeys, TheMacsProveTheTrustedMasterKeys)
{
    Flow flow;
    // This can be set after Flow was built, because the setup's callback reads the member when it
    // is called.
    flow.aliceMasters = GetParam().alice;
    flow.bobMasters = GetParam().bob;
    flow.exchangeUntilSas();
    flow.confirmBoth();
    ASSERT_EQ(flow.alice.state(), State::done);
    ASSERT_EQ(flow.bob.state(), State::done);
    EXPECT_EQ(flow.alice.verifiedKeys(), GetParam().aliceVerifies);
    EXPECT_EQ(flow.bob.verifiedKeys(), GetParam().bobVerifies);
}

// In "bobDoesNotTrustHis" Bob's MACs leave out his master key, so Alice verifies just his device,
// while he still verifies both of hers. In "aliceKnowsAnotherMasterForBob" his master key is not
// the one she has on record; she passes it over without cancelling.
INSTANTIATE_TEST_SUITE_P(
    CrossSigning, SasMasterKeys,
    ::testing::Values(
        MasterKeyCase{"bothTrusted", {kAliceMaster, true, kBobMaster}, {kBobMaster, true, kAliceMaster},
                      {"ed25519:BOBDEV", "ed25519:" + kBobMaster}, {"ed25519:ALICEDEV", "ed25519:" + kAliceMaster}},
        MasterKeyCase{"bobDoesNotTrustHis", {kAliceMaster, true, kBobMaster}, {kBobMaster, false, kAliceMaster},
                      {"ed25519:BOBDEV"}, {"ed25519:ALICEDEV", "ed25519:" + kAliceMaster}},
        MasterKeyCase{"aliceKnowsAnotherMasterForBob", {kAliceMaster, true, kAliceMaster},
                      {kBobMaster, true, kAliceMaster}, {"ed25519:BOBDEV"},
                      {"ed25519:ALICEDEV", "ed25519:" + kAliceMaster}}),
    [](const ::testing::TestParamInfo<MasterKeyCase>& info) { return std::string(info.param.name); });

// A master key that is merely unknown is skipped, but a wrong MAC for the known one has to end the
// flow, even though the device key's MAC is correct.
TEST(SasVerification, AnAlteredMasterKeyMacCancelsWithKeyMismatch)
{
    Flow flow;
    flow.aliceMasters = MasterKeys{kAliceMaster, true, kBobMaster};
    flow.bobMasters = MasterKeys{kBobMaster, true, kAliceMaster};
    flow.tamper = onType("m.key.verification.mac", [](Json& mac) {
        const std::string bobMaster = "ed25519:" + kBobMaster;
        // Alice's message has no such entry and passes unchanged. In Bob's, the master key gets
        // the MAC of his device key: a well-formed MAC, but made over another key and another key
        // id. The ids themselves stay the same, so the MAC over their list still holds.
        if (mac["mac"].contains(bobMaster))
            mac["mac"][bobMaster] = mac["mac"]["ed25519:BOBDEV"];
    });
    flow.exchangeUntilSas();
    flow.confirmBoth();
    EXPECT_EQ(flow.alice.state(), State::error);
    EXPECT_EQ(flow.alice.cancelCode(), cancel_code::keyMismatch);
    EXPECT_EQ(flow.bob.cancelCode(), cancel_code::keyMismatch);
    EXPECT_TRUE(flow.alice.verifiedKeys().empty());
}

TEST(SasVerification, TakesTheCodeOfARemoteCancelAndSendsNothing)
{
    Flow flow;
    flow.exchangeUntilSas();

    // The result must be empty, since answering a cancel with a cancel would only send more
    // messages into a finished flow.
    EXPECT_TRUE(flow.alice
                    .receive("m.key.verification.cancel",
                             {{"transaction_id", kTransaction}, {"code", "m.accepted"}, {"reason", "another device"}})
                    .empty());
    EXPECT_EQ(flow.alice.state(), State::error);
    // The code is kept as received, even though no local check produces it here.
    EXPECT_EQ(flow.alice.cancelCode(), "m.accepted");
    EXPECT_EQ(flow.alice.cancelReason(), "another device");
    // Once cancelled, user steps and late messages have no effect and yield nothing to send.
    EXPECT_TRUE(flow.alice.confirm().empty());
    EXPECT_TRUE(flow.alice.receive("m.key.verification.key", {{"transaction_id", kTransaction}}).empty());
}

TEST(SasVerification, TimesOutTenMinutesAfterTheLastMessage)
{
    Flow flow;
    flow.send(flow.alice, {flow.request()});
    flow.now += 9 * kMinute;
    flow.send(flow.bob, flow.bob.accept());
    flow.send(flow.alice, flow.alice.startSas());
    // This is almost 19 minutes after the request but one millisecond short of ten since the last
    // message, so the later messages must have restarted the count.
    flow.now += 10 * kMinute - 1;

    EXPECT_TRUE(flow.alice.checkTimeout().empty());
    EXPECT_TRUE(flow.bob.checkTimeout().empty());
    EXPECT_EQ(flow.alice.state(), State::askSas);
    // Exactly ten minutes now, which already counts as timed out.
    flow.now += 1;
    const VerificationMessages cancel = flow.bob.checkTimeout();
    ASSERT_EQ(cancel.size(), 1U);
    EXPECT_EQ(cancel[0].eventType, "m.key.verification.cancel");
    EXPECT_EQ(cancel[0].content.value("code", ""), cancel_code::timeout);
    EXPECT_EQ(cancel[0].content.value("transaction_id", ""), kTransaction);
}

TEST(SasVerification, TimesOutTenMinutesAfterAnOldRequestWasMade)
{
    Flow flow;
    VerificationMessage request = flow.request();
    // Bob must count from the time the request was made. Measured from its arrival, no time would
    // have passed and checkTimeout would return nothing.
    request.content["timestamp"] = flow.now - 10 * kMinute;
    flow.send(flow.alice, {request});

    // Receiving the old request does not cancel it; that is left to checkTimeout, whose message
    // then ends Alice's side too.
    ASSERT_EQ(flow.bob.state(), State::askAccept);
    flow.send(flow.bob, flow.bob.checkTimeout());
    EXPECT_EQ(flow.bob.cancelCode(), cancel_code::timeout);
    EXPECT_EQ(flow.alice.cancelCode(), cancel_code::timeout);
}

} // namespace
} // namespace tessaly::platform::matrix::verification
