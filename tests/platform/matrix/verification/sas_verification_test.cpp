#include "platform/matrix/verification/sas_verification.h"

#include "platform/matrix/verification/verification_cancel.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace tessaly::platform::matrix::verification {
namespace {

using Json = nlohmann::ordered_json;
using State = SasVerification::State;

constexpr long long kMinute = 60 * 1000;
constexpr const char* kTransaction = "txn-1";
const SasDevice kAlice{"@alice:example.org", "ALICEDEV"};
const SasDevice kBob{"@bob:example.org", "BOBDEV"};
const std::string kAliceKey = "YWxpY2UncyBlZDI1NTE5IGtleSwgMzIgYnl0ZXMgbG8";
const std::string kBobKey = "Ym9iJ3MgZWQyNTUxOSBrZXksIDMyIGJ5dGVzIGxvbmc";

using Tamper = std::function<void(VerificationMessage&)>;

// Changes the messages of one event type in transit.
Tamper onType(std::string eventType, std::function<void(Json&)> change)
{
    return [eventType = std::move(eventType), change = std::move(change)](VerificationMessage& message) {
        if (message.eventType == eventType)
            change(message.content);
    };
}

// Alice requests, Bob responds; messages pass between them until none is left.
struct Flow {
    explicit Flow(std::string bobKeyForAlice = kBobKey)
        : alice(setup(kAlice, kAliceKey, kBob, std::move(bobKeyForAlice), true))
        , bob(setup(kBob, kBobKey, kAlice, kAliceKey, false))
    {
    }

    SasVerificationSetup setup(const SasDevice& us, const std::string& ourKey, const SasDevice& them,
                               std::string theirKey, bool weRequest)
    {
        return {.us = us,
                .ourKeyId = "ed25519:" + us.deviceId,
                .ourKey = ourKey,
                .them = them,
                .theirKey = std::move(theirKey),
                .transactionId = kTransaction,
                .clock = [this] { return now; },
                .weRequest = weRequest};
    }

    void send(SasVerification& from, VerificationMessages messages)
    {
        const auto other = [this](const SasVerification* side) { return side == &alice ? &bob : &alice; };
        std::deque<std::pair<SasVerification*, VerificationMessage>> queue;
        for (VerificationMessage& message : messages)
            queue.emplace_back(other(&from), std::move(message));
        while (!queue.empty()) {
            auto [to, message] = std::move(queue.front());
            queue.pop_front();
            tamper(message);
            for (VerificationMessage& reply : to->receive(message.eventType, message.content))
                queue.emplace_back(other(to), std::move(reply));
        }
    }

    void exchangeUntilSas()
    {
        send(alice, alice.request());
        send(bob, bob.acceptRequest());
    }

    void confirmBoth()
    {
        send(alice, alice.confirm());
        send(bob, bob.confirm());
    }

    long long now = 1'700'000'000'000;
    Tamper tamper = [](VerificationMessage&) {};
    SasVerification alice;
    SasVerification bob;
};

void expectSameSas(const SasVerification& alice, const SasVerification& bob)
{
    ASSERT_TRUE(alice.decimals().has_value());
    EXPECT_EQ(alice.decimals(), bob.decimals());
    EXPECT_EQ(alice.emoji(), bob.emoji());
}

TEST(SasVerification, BothSidesReachDoneWithTheSameSas)
{
    Flow flow;
    flow.exchangeUntilSas();
    ASSERT_EQ(flow.alice.state(), State::keysExchanged);
    ASSERT_EQ(flow.bob.state(), State::keysExchanged);
    expectSameSas(flow.alice, flow.bob);
    EXPECT_TRUE(flow.alice.emoji().has_value());

    flow.send(flow.alice, flow.alice.confirm());
    EXPECT_EQ(flow.alice.state(), State::macSent);
    EXPECT_EQ(flow.bob.state(), State::keysExchanged);
    flow.send(flow.bob, flow.bob.confirm());

    EXPECT_EQ(flow.alice.state(), State::done);
    EXPECT_EQ(flow.bob.state(), State::done);
    EXPECT_EQ(flow.alice.verifiedKeys(), std::vector<std::string>{"ed25519:BOBDEV"});
    EXPECT_EQ(flow.bob.verifiedKeys(), std::vector<std::string>{"ed25519:ALICEDEV"});
}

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

class SasVerificationOffer : public testing::TestWithParam<OfferCase> {};

// What an older client's start offers decides what the accept chooses and what
// is shown.
TEST_P(SasVerificationOffer, AcceptChoosesFromTheOffer)
{
    Flow flow;
    const VerificationMessages accept = flow.bob.receive(
        "m.key.verification.start", {{"from_device", kAlice.deviceId},
                                     {"method", "m.sas.v1"},
                                     {"key_agreement_protocols", Json::array({"curve25519-hkdf-sha256"})},
                                     {"hashes", Json::array({"sha256"})},
                                     {"message_authentication_codes", GetParam().macs},
                                     {"short_authentication_string", GetParam().shown},
                                     {"transaction_id", kTransaction}});
    ASSERT_EQ(accept.size(), 1U);
    EXPECT_EQ(accept[0].eventType, "m.key.verification.accept");
    EXPECT_EQ(accept[0].content.value("message_authentication_code", ""), GetParam().chosenMac);
    EXPECT_EQ(accept[0].content["short_authentication_string"], GetParam().chosenShown);

    flow.bob.receive("m.key.verification.key",
                     {{"key", SasHolder::create().publicKey()}, {"transaction_id", kTransaction}});
    ASSERT_EQ(flow.bob.state(), State::keysExchanged);
    EXPECT_TRUE(flow.bob.decimals().has_value());
    EXPECT_EQ(flow.bob.emoji().has_value(), GetParam().chosenShown.size() == 2);
}

INSTANTIATE_TEST_SUITE_P(
    Offers, SasVerificationOffer,
    testing::Values(OfferCase{"both", Json::array({"hkdf-hmac-sha256", "hkdf-hmac-sha256.v2"}),
                              Json::array({"emoji", "decimal"}), "hkdf-hmac-sha256.v2",
                              Json::array({"decimal", "emoji"})},
                    OfferCase{"oldMacOnly", Json::array({"hkdf-hmac-sha256", "hmac-sha256"}),
                              Json::array({"decimal", "emoji"}), "hkdf-hmac-sha256", Json::array({"decimal", "emoji"})},
                    OfferCase{"decimalOnly", Json::array({"hkdf-hmac-sha256.v2"}), Json::array({"decimal", "qr"}),
                              "hkdf-hmac-sha256.v2", Json::array({"decimal"})}),
    [](const testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST(SasVerification, AcceptsAStartWithoutRequest)
{
    Flow flow;
    flow.alice.request(); // never reaches Bob
    const VerificationMessages start = flow.alice.receive(
        "m.key.verification.ready",
        {{"from_device", kBob.deviceId}, {"methods", Json::array({"m.sas.v1"})}, {"transaction_id", kTransaction}});
    ASSERT_EQ(start.size(), 1U);
    ASSERT_EQ(start[0].eventType, "m.key.verification.start");

    flow.send(flow.alice, start);
    ASSERT_EQ(flow.bob.state(), State::keysExchanged);
    expectSameSas(flow.alice, flow.bob);
    flow.confirmBoth();

    EXPECT_EQ(flow.alice.state(), State::done);
    EXPECT_EQ(flow.bob.state(), State::done);
}

using Step = std::function<void(Flow&)>;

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
    bool aliceKnowsAWrongKey = false;
};

void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

class SasVerificationFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(SasVerificationFailure, BothSidesEndCancelledWithTheCode)
{
    Flow flow(GetParam().aliceKnowsAWrongKey ? kAliceKey : kBobKey);
    if (GetParam().tamper)
        flow.tamper = GetParam().tamper;
    flow.exchangeUntilSas();
    if (GetParam().afterSas)
        GetParam().afterSas(flow);

    EXPECT_EQ(flow.alice.state(), State::cancelled);
    EXPECT_EQ(flow.bob.state(), State::cancelled);
    EXPECT_EQ(flow.alice.cancelCode(), GetParam().code);
    EXPECT_EQ(flow.bob.cancelCode(), GetParam().code);
    EXPECT_FALSE(flow.alice.cancelReason().empty());
    EXPECT_EQ(flow.alice.cancelReason(), flow.bob.cancelReason());
    EXPECT_FALSE(flow.alice.decimals().has_value());
    EXPECT_TRUE(flow.alice.verifiedKeys().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SasVerificationFailure,
    testing::Values(
        FailureCase{"flippedCommitment",
                    onType("m.key.verification.accept",
                           [](Json& accept) {
                               std::string commitment = accept["commitment"];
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
                        flow.now += 10 * kMinute;
                        flow.send(flow.alice, flow.alice.checkTimeout());
                    },
                    cancel_code::timeout},
        FailureCase{"userCancel", nullptr, [](Flow& flow) { flow.send(flow.bob, flow.bob.cancel()); },
                    cancel_code::user}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(SasVerification, TakesTheCodeOfARemoteCancelAndSendsNothing)
{
    Flow flow;
    flow.exchangeUntilSas();

    EXPECT_TRUE(flow.alice
                    .receive("m.key.verification.cancel",
                             {{"transaction_id", kTransaction}, {"code", "m.accepted"}, {"reason", "another device"}})
                    .empty());
    EXPECT_EQ(flow.alice.state(), State::cancelled);
    EXPECT_EQ(flow.alice.cancelCode(), "m.accepted");
    EXPECT_EQ(flow.alice.cancelReason(), "another device");
    EXPECT_TRUE(flow.alice.confirm().empty());
    EXPECT_TRUE(flow.alice.receive("m.key.verification.key", {{"transaction_id", kTransaction}}).empty());
}

TEST(SasVerification, TimesOutTenMinutesAfterTheLastMessage)
{
    Flow flow;
    flow.send(flow.alice, flow.alice.request());
    flow.now += 9 * kMinute;
    flow.send(flow.bob, flow.bob.acceptRequest());
    flow.now += 10 * kMinute - 1;

    EXPECT_TRUE(flow.alice.checkTimeout().empty());
    EXPECT_TRUE(flow.bob.checkTimeout().empty());
    EXPECT_EQ(flow.alice.state(), State::keysExchanged);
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
    VerificationMessages request = flow.alice.request();
    ASSERT_EQ(request.size(), 1U);
    request[0].content["timestamp"] = flow.now - 10 * kMinute;
    flow.send(flow.alice, request);

    ASSERT_EQ(flow.bob.state(), State::requested);
    flow.send(flow.bob, flow.bob.checkTimeout());
    EXPECT_EQ(flow.bob.cancelCode(), cancel_code::timeout);
    EXPECT_EQ(flow.alice.cancelCode(), cancel_code::timeout);
}

} // namespace
} // namespace tessaly::platform::matrix::verification
