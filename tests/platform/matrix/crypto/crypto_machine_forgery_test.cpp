/*
 * Hands Bob's machine Olm and Megolm messages whose claims do not match the keys behind them, and
 * checks that it refuses them. A device that speaks libolm directly builds the plaintexts, so a
 * test can change a single field before encryption; the fake server then carries the result to
 * Bob's next sync. A refusal shows in two ways: a room event fails to decrypt as forged, while a
 * bad room key leaves the sync's roomKeys empty. The last test looks at readable messages instead,
 * and at the trust they get while the sender's cross-signing identity is published and verified
 * step by step.
 */
#include "crypto_machine_test_base.h"
#include "raw_olm_device.h"

#include "platform/matrix/crypto/cross_signing.h"

#include <functional>

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;
using Kind = DecryptionError::Kind;

const std::string kMallory = "@mallory:example.org";

// Mallory's device speaks libolm directly; Bob follows Mallory's devices.
class ForgeryTest : public CryptoMachineTest {
protected:
    // Members are initialised before this body runs, so Mallory's device is already on the server
    // when Bob's keys/query asks for it.
    ForgeryTest()
    {
        bob.updateTrackedUsers({kMallory});
        server.send(bob);
    }

    Json payload(const std::string& roomId) const
    {
        return Json{{"type", "m.room.message"}, {"content", {{"body", "trust me"}}}, {"room_id", roomId}};
    }

    RawOlmDevice mallory{server, kMallory, "MALLORY1"};
};

TEST_F(ForgeryTest, AMegolmPayloadMustNameTheRoomItArrivedIn)
{
    // The honest room key goes first, so the two failures below come from the payload's room_id
    // and not from a missing session.
    mallory.sendOlm(bob, mallory.plaintext(bob, "m.room_key", mallory.roomKey(kRoom)));
    ASSERT_EQ(server.sync(bob).roomKeys.size(), 1u);

    EXPECT_EQ(bodyOf(decrypt(bob, mallory.megolmEvent(payload(kRoom)), kMallory)), "trust me");
    EXPECT_EQ(failure(bob, mallory.megolmEvent(payload("!elsewhere:example.org")), kMallory), Kind::forged);
    Json roomless = payload(kRoom);
    roomless.erase("room_id");
    EXPECT_EQ(failure(bob, mallory.megolmEvent(roomless), kMallory), Kind::forged);
}

TEST_F(ForgeryTest, AnEventMustCarryTheSenderKeyOfItsSession)
{
    const Json sent = server.sendText(alice, kRoom, {kAlice, kBob}, "from alice");
    server.sync(bob);
    // sender_key lies outside the ciphertext, which still belongs to Alice's session; decrypting
    // the untouched event afterwards shows that the refused copy did no harm to that session.
    Json claimed = sent;
    claimed["sender_key"] = mallory.curve25519();
    EXPECT_EQ(failure(bob, claimed), Kind::forged);
    EXPECT_EQ(bodyOf(decrypt(bob, sent)), "from alice");
}

TEST_F(ForgeryTest, AnOlmPlaintextThatMisnamesSenderRecipientOrKeysIsIgnored)
{
    const struct {
        const char* name;
        const char* field;
        Json value;
    } lies[] = {
        {"sender", "sender", kAlice},
        {"recipient", "recipient", kCarol},
        {"recipient key", "recipient_keys", {{"ed25519", alice.ed25519Key()}}},
        {"own signing key", "keys", {{"ed25519", alice.ed25519Key()}}},
        {"no signing key", "keys", Json::object()},
    };
    for (const auto& lie : lies) {
        // The room id comes from the field, for example !sender:example.org, so the lookup below
        // asks about a room where no key was accepted before. Both "keys" rows share a room, which
        // works because neither may leave a session there.
        const std::string roomId = std::string("!") + lie.field + ":example.org";
        Json plaintext = mallory.plaintext(bob, "m.room_key", mallory.roomKey(roomId));
        plaintext[lie.field] = lie.value;
        mallory.sendOlm(bob, plaintext);
        EXPECT_TRUE(server.sync(bob).roomKeys.empty()) << lie.name;
        EXPECT_FALSE(bob.firstKnownIndex(roomId, mallory.roomKey(roomId).at("session_id"))) << lie.name;
    }
    // The same session, told truthfully, is taken.
    mallory.sendOlm(bob, mallory.plaintext(bob, "m.room_key", mallory.roomKey(kRoom)));
    // Without this control the loop would also pass if Bob dropped all of Mallory's messages.
    EXPECT_EQ(server.sync(bob).roomKeys.size(), 1u);
}

TEST_F(ForgeryTest, ARoomKeyWhoseSessionIdDoesNotFitItsKeyIsIgnored)
{
    Json roomKey = mallory.roomKey(kRoom);
    roomKey["session_id"] = RawOlmDevice(server, kMallory, "MALLORY2").roomKey(kRoom).at("session_id");
    mallory.sendOlm(bob, mallory.plaintext(bob, "m.room_key", roomKey));
    EXPECT_TRUE(server.sync(bob).roomKeys.empty());
    EXPECT_FALSE(bob.firstKnownIndex(kRoom, roomKey.at("session_id")));
}

TEST_F(ForgeryTest, ARoomKeyCannotTakeOverAnotherDevicesSession)
{
    const Json sent = server.sendText(alice, kRoom, {kAlice, kBob}, "from alice");
    server.sync(bob);
    // Mallory replays Alice's session id with a key of her own.
    Json roomKey = mallory.roomKey(kRoom);
    roomKey["session_id"] = sessionOf(sent);
    mallory.sendOlm(bob, mallory.plaintext(bob, "m.room_key", roomKey));
    EXPECT_TRUE(server.sync(bob).roomKeys.empty());
    EXPECT_EQ(decrypt(bob, sent).senderCurve25519, alice.curve25519Key());
}

// The server lists a device it holds the keys of for a user with a
// cross-signing identity: the identity does not sign it, verified or not. A
// user without an identity has no device to tell apart.
TEST_F(ForgeryTest, ADeviceItsOwnersIdentityDoesNotSignIsMarked)
{
    const CrossSigningKeys keys = CrossSigningKeys::generate(kMallory);
    RawOlmDevice own{server, kMallory, "MALLORY2"};
    // This signs the server's own entry in place. The signature is there from the first step on,
    // but changes the trust only once Bob has the identity's self-signing key.
    signJsonWith(keys.key(KeyUsage::selfSigning), kMallory, server.deviceKeys(kMallory, "MALLORY2"));
    const auto trustOf = [&](RawOlmDevice& device) {
        device.sendOlm(bob, device.plaintext(bob, "m.room_key", device.roomKey(kRoom)));
        server.sync(bob);
        return decrypt(bob, device.megolmEvent(payload(kRoom)), kMallory).trust;
    };
    // The steps build on each other: what one publishes or verifies stays in place for the next,
    // so their order matters.
    const struct {
        const char* name;
        std::function<void()> change;
        SenderTrust signedDevice;
        SenderTrust unsignedDevice;
    } steps[] = {
        {"no identity", [] {}, SenderTrust::unverified, SenderTrust::unverified},
        {"a master key whose self-signing key the server keeps back",
         [&] {
             server.publishCrossSigningKeys(keys);
             server.crossSigningKey(kMallory, KeyUsage::selfSigning) = nullptr;
         },
         SenderTrust::unsignedDevice, SenderTrust::unsignedDevice},
        {"the whole identity", [&] { server.publishCrossSigningKeys(keys); }, SenderTrust::unverified,
         SenderTrust::unsignedDevice},
        {"the identity verified",
         [&] { EXPECT_TRUE(bob.setMasterKeyVerified(kMallory, keys.key(KeyUsage::master).publicKey())); },
         SenderTrust::verified, SenderTrust::unsignedDevice},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        bob.refreshUsers({kMallory});
        server.send(bob);
        EXPECT_EQ(trustOf(own), step.signedDevice);
        EXPECT_EQ(trustOf(mallory), step.unsignedDevice);
    }
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
