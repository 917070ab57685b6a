/*
 * Checks when one device of a user hands its room keys to another device of the same user. Each
 * case first sets what ALICE1 thinks of ALICE2, then ALICE1 sends a message and ALICE2 syncs and
 * tries to open it; the outcome is a failure kind, or nothing when it reads. The order matters,
 * because the decision to share falls when the message is sent. The last test follows a device
 * added later through confirmation, a restart and a fresh device list, while the room session
 * stays the same.
 */
#include "own_devices_test_base.h"

#include <functional>
#include <optional>
#include <ostream>

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;

// Alice's ALICE1 shares room keys with her own ALICE2, which her
// cross-signing identity does not sign unless a case says so.
class OwnShareTest : public OwnDevicesTest {
public:
    using OwnDevicesTest::alice;
    using OwnDevicesTest::bootstrap;
    using OwnDevicesTest::second;
    using OwnDevicesTest::server;

    // Flushes what the sender still has queued after the message, so a later server.send() on it
    // shows only newer requests. The last test relies on this to see that ALICE3 is refused once
    // per session.
    Json sends(CryptoMachine& sender, const std::string& body)
    {
        const Json content = server.sendText(sender, kRoom, {kAlice}, body);
        server.send(sender);
        return content;
    }

    // Why the reader cannot open the message; nothing when it reads it.
    std::optional<DecryptionError::Kind> failureOf(CryptoMachine& reader, const Json& content)
    {
        // The reader has to sync first: a room key or a refusal waits on the server until then,
        // and without it a failure would say nothing about the sender's choice.
        server.sync(reader);
        return failure(reader, content);
    }

    // The server puts a new identity of its own making under Alice's account,
    // vouching for ALICE2; ALICE1 learns of it.
    void serverReplacesTheIdentity()
    {
        const CrossSigningKeys forged = CrossSigningKeys::generate(kAlice);
        server.publishCrossSigningKeys(forged);
        Json keys = server.deviceKeys(kAlice, "ALICE2");
        const Json vouched = forged.signOwnDevice(keys);
        // Merges the new signature into the ones already there. Plain assignment would lose
        // ALICE2's signature on its own keys, and the case would then fail for another reason than
        // the replaced identity.
        keys["signatures"][kAlice].update(vouched.at(kAlice).at("ALICE2").at("signatures").at(kAlice));
        server.publishDeviceKeys(kAlice, "ALICE2", keys);
        // The sync tells ALICE1 that the account's keys changed; the send carries out the requests
        // that follow from it.
        server.sync(alice);
        server.send(alice);
    }
};

struct OwnShareCase {
    const char* name;
    std::function<void(OwnShareTest&)> before;
    // Empty means ALICE2 reads the message; otherwise the kind of failure it must get.
    std::optional<DecryptionError::Kind> second;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const OwnShareCase& c, std::ostream* out)
{
    *out << c.name;
}

class OwnShareCases : public OwnShareTest, public ::testing::WithParamInterface<OwnShareCase> {};

TEST_P(OwnShareCases, OurOwnDeviceGetsTheKeyOnlyWhenOurIdentityOrTheUserVouchesForIt)
{
    GetParam().before(*this);
    EXPECT_EQ(failureOf(second, sends(alice, "hi me")), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnShareCases,
    ::testing::Values(
        OwnShareCase{"NoCrossSigning", [](OwnShareTest&) {}, std::nullopt},
        OwnShareCase{"UnsignedUnderOurIdentity", [](OwnShareTest& t) { t.bootstrap(t.alice); },
             DecryptionError::Kind::withheld},
        OwnShareCase{"SignedByOurIdentity",
             [](OwnShareTest& t) {
                 t.bootstrap(t.alice);
                 ASSERT_TRUE(t.alice.signOwnDevice("ALICE2"));
                 // The signature leaves ALICE1 as a request, so it is flushed before the message
                 // goes out.
                 t.server.send(t.alice);
             },
             std::nullopt},
        OwnShareCase{"SignedByAnIdentityTheServerPutInItsPlace",
             [](OwnShareTest& t) {
                 t.bootstrap(t.alice);
                 t.serverReplacesTheIdentity();
             },
             DecryptionError::Kind::withheld},
        OwnShareCase{"VerifiedByHand",
             [](OwnShareTest& t) {
                 t.bootstrap(t.alice);
                 // Here ALICE2 carries no signature of the identity: the local mark alone is
                 // enough.
                 t.alice.setDeviceVerified(kAlice, "ALICE2", true);
             },
             std::nullopt},
        OwnShareCase{"ConfirmedByTheUser",
             [](OwnShareTest& t) {
                 t.bootstrap(t.alice);
                 ASSERT_TRUE(t.alice.confirmOwnDevice("ALICE2"));
             },
             std::nullopt},
        OwnShareCase{"BlockedThoughConfirmed",
             [](OwnShareTest& t) {
                 // Confirmation comes first and succeeds, so the refusal can only come from the
                 // block, which outweighs it.
                 ASSERT_TRUE(t.alice.confirmOwnDevice("ALICE2"));
                 t.alice.setDeviceBlocked(kAlice, "ALICE2", true);
             },
             DecryptionError::Kind::withheld}),
    [](const ::testing::TestParamInfo<OwnShareCase>& info) { return std::string(info.param.name); });

TEST_F(OwnShareTest, ADeviceTheServerAddsOpensNothingUntilTheUserConfirmsItThenTheSessionInUse)
{
    bootstrap(alice);
    // ALICE3 signs in after the identity was set up and nobody signs it, which puts it in the same
    // position as the unsigned case above.
    CryptoMachine& added = server.signIn(kAlice, "ALICE3");
    server.sync(added);
    server.send(added);
    server.sync(alice);
    EXPECT_FALSE(alice.confirmOwnDevice("ALICE4")) << "no such device";

    const Json before = sends(alice, "before");
    EXPECT_EQ(failureOf(added, before), DecryptionError::Kind::withheld);
    // Told once per session.
    EXPECT_TRUE(server.send(alice).empty());

    ASSERT_TRUE(alice.confirmOwnDevice("ALICE3"));
    // The confirmation outlives a restart and the next look at the device list.
    CryptoMachine& sender = server.restart(kAlice, "ALICE1");
    // Publishes unchanged keys again, which gives the restarted machine a reason to look at ALICE3
    // once more in the sync below.
    server.publishDeviceKeys(kAlice, "ALICE3", server.deviceKeys(kAlice, "ALICE3"));
    server.sync(sender);
    const Json after = sends(sender, "after");
    EXPECT_EQ(sessionOf(after), sessionOf(before)) << "a device only added keeps the session";
    // "before" took index 0 of the session and "after" index 1, so ALICE3 receives the key from
    // index 1 on and can read just the second message.
    EXPECT_EQ(failureOf(added, after), std::nullopt);
    EXPECT_EQ(bodyOf(decrypt(added, after)), "after");
    // From the confirmation on, not what went before.
    EXPECT_TRUE(failureOf(added, before));
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
