/*
 * Checks which keys a CryptoMachine uploads and when it replaces an Olm session, by playing
 * machines against an in-memory FakeHomeserver. A test usually claims keys or delivers a message,
 * lets the machine sync so that it learns of this, then has the server send what the machine wants
 * sent and looks at the JSON bodies. The order matters, since the machine reacts to what a sync
 * brings and not to what changed on the server. Tests that need messages broken on purpose build
 * them from separate Olm accounts or a RawOlmDevice.
 */
#include "crypto_machine_test_base.h"
#include "raw_olm_device.h"

#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/olm_session_holder.h"
#include "platform/matrix/crypto/signed_json.h"

#include <functional>

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;

// Returns copies in their original order, so callers may pass a temporary such as the result of
// server.send and keep the result. No match gives an empty vector.
std::vector<OutgoingRequest> ofKind(const std::vector<OutgoingRequest>& requests, OutgoingRequest::Kind kind)
{
    std::vector<OutgoingRequest> out;
    for (const OutgoingRequest& request : requests)
        if (request.kind == kind)
            out.push_back(request);
    return out;
}

// Each key of a keys/upload section, signed by the machine.
void expectSignedKeys(const CryptoMachine& machine, const Json& section, std::size_t count, bool fallback)
{
    // A wrong count is reported without stopping, so the keys that are there are still checked one
    // by one.
    EXPECT_EQ(section.size(), count);
    for (const auto& [keyId, key] : section.items()) {
        EXPECT_TRUE(keyId.starts_with("signed_curve25519:")) << keyId;
        EXPECT_FALSE(key.at("key").get<std::string>().empty());
        // A key without a "fallback" field counts as false, so one-time keys pass without it while
        // a fallback key has to say true.
        EXPECT_EQ(key.value("fallback", false), fallback);
        EXPECT_TRUE(hasValidSignature(key, machine.userId(), machine.deviceId(), machine.ed25519Key())) << keyId;
    }
}

TEST(CryptoMachineKeysTest, TheFirstUploadHasDeviceKeysOneTimeKeysAndAFallbackKey)
{
    FakeHomeserver server;
    CryptoMachine& alice = server.addDevice(kAlice, "ALICE1");
    // Taken from the machine directly instead of through server.send, so the request stays
    // unanswered until the test answers it below.
    const std::vector<OutgoingRequest> requests = ofKind(alice.outgoingRequests(), OutgoingRequest::Kind::keysUpload);
    ASSERT_EQ(requests.size(), 1u);
    const Json& body = requests[0].body;

    const Json& deviceKeys = body.at("device_keys");
    EXPECT_EQ(deviceKeys.at("user_id"), kAlice);
    EXPECT_EQ(deviceKeys.at("device_id"), "ALICE1");
    EXPECT_EQ(deviceKeys.at("algorithms"), Json::array({olmAlgorithm, megolmAlgorithm}));
    // The whole object is compared, so an extra key fails too. The outer parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(deviceKeys.at("keys"),
              (Json{{"curve25519:ALICE1", alice.curve25519Key()}, {"ed25519:ALICE1", alice.ed25519Key()}}));
    EXPECT_TRUE(hasValidSignature(deviceKeys, kAlice, "ALICE1", alice.ed25519Key()));
    expectSignedKeys(alice, body.at("one_time_keys"), 50, false);
    expectSignedKeys(alice, body.at("fallback_keys"), 1, true);

    // Handing back the server's answer closes the upload; the next round must then hold no second
    // one.
    alice.markRequestAsSent(requests[0].requestId, server.answer(alice, requests[0]));
    EXPECT_TRUE(ofKind(server.send(alice), OutgoingRequest::Kind::keysUpload).empty());
}

TEST_F(CryptoMachineTest, ClaimedKeysAreToppedUpAfterTheNextSync)
{
    // Three claims leave 47 of the 50 keys on the server.
    for (int i = 0; i < 3; ++i)
        server.claimKey(kAlice, "ALICE1");
    // A claim happens on the server alone. Until a sync reports the lower count the machine has
    // nothing to send.
    EXPECT_TRUE(alice.outgoingRequests().empty());
    server.sync(alice);
    std::vector<OutgoingRequest> uploads = ofKind(server.send(alice), OutgoingRequest::Kind::keysUpload);
    ASSERT_EQ(uploads.size(), 1u);
    // Only what is short goes up: three keys bring 47 back to 50, while the device keys and the
    // unclaimed fallback key are not repeated.
    EXPECT_FALSE(uploads[0].body.contains("device_keys"));
    EXPECT_FALSE(uploads[0].body.contains("fallback_keys"));
    expectSignedKeys(alice, uploads[0].body.at("one_time_keys"), 3, false);

    // Every key claimed, the fallback key too: all of them come again, with a new fallback key.
    for (int i = 0; i < 51; ++i)
        server.claimKey(kAlice, "ALICE1");
    server.sync(alice);
    uploads = ofKind(server.send(alice), OutgoingRequest::Kind::keysUpload);
    ASSERT_EQ(uploads.size(), 1u);
    expectSignedKeys(alice, uploads[0].body.at("one_time_keys"), 50, false);
    expectSignedKeys(alice, uploads[0].body.at("fallback_keys"), 1, true);
    // This sync follows the refill, so it must cause no request of any kind.
    server.sync(alice);
    EXPECT_TRUE(server.send(alice).empty());
}

TEST(CryptoMachineKeysTest, ALeftOutKeyCountIsZeroButASyncWithoutCountsUploadsNothing)
{
    // The uploaded field is both the number of one-time keys expected and, when 0, the sign that
    // no upload may happen. An absent map and an empty map are different cases: the first says
    // nothing about the keys, the second means none are left.
    const struct {
        const char* name;
        std::optional<std::map<std::string, long long>> counts;
        std::size_t uploaded;
    } cases[] = {
        {"no counts", std::nullopt, 0},
        {"no signed_curve25519 count", std::map<std::string, long long>{}, 50},
        {"a zero count", std::map<std::string, long long>{{"signed_curve25519", 0}}, 50},
    };
    for (const auto& given : cases) {
        FakeHomeserver server;
        CryptoMachine& alice = server.addDevice(kAlice, "ALICE1");
        server.send(alice);
        // All 50 one-time keys are gone in every case, so only the counts reported below decide
        // the outcome.
        for (int i = 0; i < 50; ++i)
            server.claimKey(kAlice, "ALICE1");
        // Built by hand, because the counts have to be exactly those of the case and not what the
        // server would report.
        CryptoSyncInput input;
        input.oneTimeKeyCounts = given.counts;
        alice.receiveSyncChanges(input);
        const std::vector<OutgoingRequest> uploads = ofKind(server.send(alice), OutgoingRequest::Kind::keysUpload);
        // Becomes 1 for an expected 50 and 0 for an expected 0. It has to stop the test on
        // failure, as uploads[0] is read next.
        ASSERT_EQ(uploads.size(), given.uploaded ? 1u : 0u) << given.name;
        if (given.uploaded)
            expectSignedKeys(alice, uploads[0].body.at("one_time_keys"), given.uploaded, false);
    }
}

TEST_F(CryptoMachineTest, AWedgedOlmSessionIsReplacedAndAnnouncedWithADummy)
{
    // Olm sessions both ways, and Bob knows Alice's device.
    server.sendText(alice, kRoom, {kAlice, kBob}, "hello");
    server.sync(bob);
    server.sendText(bob, kRoom, {kAlice, kBob}, "hello back");
    server.sync(alice);

    // A normal message from Alice's key that none of Bob's sessions opens.
    OlmAccountHolder stranger = OlmAccountHolder::create();
    OlmAccountHolder other = OlmAccountHolder::create();
    other.generateOneTimeKeys(1);
    // This session runs between two accounts that are neither Alice's nor Bob's, so no session Bob
    // holds can fit its ciphertext.
    OlmSessionHolder outbound =
        OlmSessionHolder::createOutbound(stranger, other.identityKeys().curve25519, other.oneTimeKeys()[0].key);
    const OlmMessage lost = outbound.encrypt("lost");
    // Alice's sender key ties the failure to her device. The type is written as normal, not taken
    // from the encrypted message, so it cannot be used to open a session.
    const Json wedged{{"algorithm", olmAlgorithm},
                      {"sender_key", alice.curve25519Key()},
                      {"ciphertext", {{bob.curve25519Key(), {{"type", OlmMessage::normal}, {"body", lost.body}}}}}};
    // The same failure arrives twice in one sync; the single claim expected below shows that
    // failures do not add up.
    for (int i = 0; i < 2; ++i)
        server.deliver(kBob, "BOB1", {kAlice, "m.room.encrypted", wedged});
    server.sync(bob);

    // One call yields both the claim and the message that depends on its answer, so both are
    // looked up in the same list.
    const std::vector<OutgoingRequest> sent = server.send(bob);
    const std::vector<OutgoingRequest> claims = ofKind(sent, OutgoingRequest::Kind::keysClaim);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].body.at("one_time_keys"), (Json{{kAlice, {{"ALICE1", "signed_curve25519"}}}}));
    const std::vector<OutgoingRequest> messages = ofKind(sent, OutgoingRequest::Kind::toDevice);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].eventType, "m.room.encrypted");
    const Json& dummy = messages[0].body.at("messages").at(kAlice).at("ALICE1");
    const Json& olm = dummy.at("ciphertext").at(alice.curve25519Key());
    // A pre-key message carries what the receiver needs to create a session, so this type shows
    // that the dummy opens a new one.
    EXPECT_EQ(olm.at("type"), OlmMessage::preKey);

    // Alice takes the new session; the dummy itself is not handed on.
    EXPECT_TRUE(server.sync(alice).events.empty());
    // Without this Bob could go on using the room key Alice already has. Dropping it forces a new
    // key out over Olm, and its arrival below proves that the replaced session works.
    bob.invalidateGroupSession(kRoom);
    const Json next = server.sendText(bob, kRoom, {kAlice, kBob}, "over the new session");
    EXPECT_EQ(server.sync(alice).roomKeys.size(), 1u);
    EXPECT_EQ(bodyOf(decrypt(alice, next, kBob)), "over the new session");

    // Another failure soon after does not start yet another session.
    server.deliver(kBob, "BOB1", {kAlice, "m.room.encrypted", wedged});
    server.sync(bob);
    EXPECT_TRUE(ofKind(server.send(bob), OutgoingRequest::Kind::keysClaim).empty());
}

TEST_F(CryptoMachineTest, RenewedOlmSessionsReachEveryOtherDeviceOpenedByADummy)
{
    server.sendText(alice, kRoom, {kAlice, kBob}, "hello");
    server.sync(bob);
    CryptoMachine& secondAlice = server.signIn(kAlice, "ALICE2");
    CryptoMachine& blocked = server.signIn(kCarol, "CAROL1");
    // The query has to be answered before the block, so that Bob knows Carol's device by the time
    // he blocks it.
    bob.updateTrackedUsers({kAlice, kCarol});
    server.send(bob);
    bob.setDeviceBlocked(kCarol, "CAROL1", true);

    // Bob names himself as well, so the exact match on the claim also proves that his own device
    // is left out.
    bob.renewOlmSessions({kAlice, kBob, kCarol});
    const std::vector<OutgoingRequest> sent = server.send(bob);
    const std::vector<OutgoingRequest> claims = ofKind(sent, OutgoingRequest::Kind::keysClaim);
    ASSERT_EQ(claims.size(), 1u);
    // Not Bob's own device, not the blocked one; Alice's first device too, though a session with it works.
    EXPECT_EQ(claims[0].body.at("one_time_keys"),
              (Json{{kAlice, {{"ALICE1", "signed_curve25519"}, {"ALICE2", "signed_curve25519"}}}}));
    for (CryptoMachine* device : {&alice, &secondAlice}) {
        std::size_t dummies = 0;
        // Counts across all to-device requests, so it does not matter whether the two devices
        // share one request or get one each.
        for (const OutgoingRequest& message : ofKind(sent, OutgoingRequest::Kind::toDevice)) {
            const Json& content = message.body.at("messages").at(kAlice);
            if (!content.contains(device->deviceId()))
                continue;
            const Json& olm = content.at(device->deviceId()).at("ciphertext").at(device->curve25519Key());
            EXPECT_EQ(olm.at("type"), OlmMessage::preKey) << device->deviceId();
            ++dummies;
        }
        EXPECT_EQ(dummies, 1u) << device->deviceId();
        // The dummy itself is not handed on.
        EXPECT_TRUE(server.sync(*device).events.empty()) << device->deviceId();
    }
    EXPECT_TRUE(server.sync(blocked).events.empty());

    // What Bob sends next goes over the new session, which Alice took.
    bob.invalidateGroupSession(kRoom);
    const Json next = server.sendText(bob, kRoom, {kAlice, kBob}, "over the renewed session");
    EXPECT_EQ(server.sync(alice).roomKeys.size(), 1u);
    EXPECT_EQ(bodyOf(decrypt(alice, next, kBob)), "over the renewed session");
}

TEST(CryptoMachineKeysTest, APreKeyMessageThatCannotBeDecryptedStartsANewSessionOnceAnHour)
{
    using Failing = std::function<OlmMessage(RawOlmDevice&, const CryptoMachine&)>;
    const auto dummy = [](RawOlmDevice& from, const CryptoMachine& to) {
        return from.plaintext(to, "m.dummy", Json::object());
    };
    // Each case returns a pre-key message that Alice cannot decrypt. It is called twice per case,
    // so it must be able to fail afresh the second time.
    const struct {
        const char* name;
        Failing failing;
    } cases[] = {
        {"a one-time key Alice never had",
         [&](RawOlmDevice& from, const CryptoMachine& to) {
             // The identity key of a throwaway account is a well-formed Curve25519 key, but Alice
             // holds no private half for it.
             const std::string stranger = OlmAccountHolder::create().identityKeys().curve25519;
             return from.preKeyMessage(to, stranger, dummy(from, to));
         }},
        {"a one-time key already used",
         [&](RawOlmDevice& from, const CryptoMachine& to) {
             const std::string key = from.claimOneTimeKey(to);
             // The first message is delivered ahead of the returned one and uses up the key, so
             // the second names a key that Alice no longer has.
             from.deliverOlm(to, from.preKeyMessage(to, key, dummy(from, to)));
             return from.preKeyMessage(to, key, dummy(from, to));
         }},
        {"a corrupted message",
         [&](RawOlmDevice& from, const CryptoMachine& to) {
             OlmMessage message = from.preKeyMessage(to, from.claimOneTimeKey(to), dummy(from, to));
             // Swapping in A or B always changes the character and keeps the body valid base64.
             // The last character is avoided because some of its bits may be unused, and a change
             // there could go unnoticed.
             char& inMac = message.body[message.body.size() - 3];
             inMac = inMac == 'A' ? 'B' : 'A';
             return message;
         }},
    };
    const std::string mallory = "@mallory:example.org";
    for (const auto& given : cases) {
        // A new server and machine per case, so that the hourly limit reached in one case cannot
        // hide the new session in the next.
        FakeHomeserver server;
        CryptoMachine& alice = server.signIn(kAlice, "ALICE1");
        RawOlmDevice device(server, mallory, "MALLORY1");
        // Alice's claim needs a one-time key of this device on the server, and she must know the
        // device from a query before the failure arrives.
        device.publishOneTimeKey();
        alice.updateTrackedUsers({mallory});
        server.send(alice);

        device.deliverOlm(alice, given.failing(device, alice));
        server.sync(alice);
        const std::vector<OutgoingRequest> sent = server.send(alice);
        const std::vector<OutgoingRequest> claims = ofKind(sent, OutgoingRequest::Kind::keysClaim);
        ASSERT_EQ(claims.size(), 1u) << given.name;
        EXPECT_EQ(claims[0].body.at("one_time_keys"), (Json{{mallory, {{"MALLORY1", "signed_curve25519"}}}}));
        const std::vector<OutgoingRequest> messages = ofKind(sent, OutgoingRequest::Kind::toDevice);
        ASSERT_EQ(messages.size(), 1u) << given.name;
        const Json& content = messages[0].body.at("messages").at(mallory).at("MALLORY1");
        // Opening the message with the device's own keys shows that the new session is usable from
        // the other side, not merely announced.
        EXPECT_EQ(device.openPreKey(alice, content).at("type"), "m.dummy") << given.name;

        // 59 minutes are 3,540,000 milliseconds, one minute short of the hour.
        server.now += 59LL * 60 * 1000;
        // The failure is made anew instead of delivering the old message again, so the quiet that
        // follows comes from the limit and not from a repeated message.
        device.deliverOlm(alice, given.failing(device, alice));
        server.sync(alice);
        const std::vector<OutgoingRequest> later = server.send(alice);
        EXPECT_TRUE(ofKind(later, OutgoingRequest::Kind::keysClaim).empty()) << given.name;
        EXPECT_TRUE(ofKind(later, OutgoingRequest::Kind::toDevice).empty()) << given.name;
    }
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
