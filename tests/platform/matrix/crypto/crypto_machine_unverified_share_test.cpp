/*
 * Checks which of Bob's two devices get a room key from Alice as her trust in his identity
 * changes. The fixture signs in both devices, and its helpers cross-sign, verify, send and read. A
 * parameterized suite runs one trust history per case and compares what BOB1 and BOB2 see. A final
 * test follows one session across an identity change and its acknowledgement. Bob has to
 * cross-sign before Alice verifies him, and a reader has to sync after Alice sends.
 */
#include "crypto_machine_test_base.h"

#include <functional>
#include <optional>
#include <ostream>

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;

// Alice shares room keys with Bob, whose BOB1 his cross-signing identity
// signs and whose BOB2 it does not.
class UnverifiedShareTest : public CryptoMachineTest {
public:
    using CryptoMachineTest::alice;

    // Bob's devices know Alice's, as room members do: only her device's notices count.
    UnverifiedShareTest()
    {
        // Both devices exist by now, because members are initialized before the constructor body
        // runs.
        for (CryptoMachine* device : {&bob, &bob2}) {
            device->updateTrackedUsers({kAlice});
            server.send(*device);
        }
    }

    // Bob makes new cross-signing keys and signs BOB1 with them; Alice learns them.
    void bobCrossSigns()
    {
        // Each call generates a fresh identity, so a second call is how a test changes Bob's
        // identity after Alice verified the first.
        const CrossSigningKeys keys = CrossSigningKeys::generate(kBob);
        server.publishCrossSigningKeys(keys);
        bob.setOwnCrossSigningKeys(keys);
        server.send(bob);
        ASSERT_TRUE(bob.signOwnDevice("BOB1"));
        server.send(bob);
        // Alice takes part last, once the keys and the signature on BOB1 are on the server.
        alice.updateTrackedUsers({kBob});
        server.sync(alice);
        server.send(alice);
    }

    // Verifies whichever master key Alice holds at that moment, so the same call accepts a new
    // identity after a change. It dereferences that key, so bobCrossSigns has to have run.
    void aliceVerifiesBob() { ASSERT_TRUE(alice.setMasterKeyVerified(kBob, alice.masterKey(kBob)->publicKey)); }

    // The withheld code the device sees for Alice's message, nothing when it reads it.
    std::optional<std::string> withheldFrom(CryptoMachine& reader, const Json& content)
    {
        // The room key or the notice reaches the reader through this sync, so decrypting before it
        // would fail for another reason.
        server.sync(reader);
        try {
            EXPECT_EQ(bodyOf(decrypt(reader, content)), "hi Bob");
            return std::nullopt;
        } catch (const DecryptionError& error) {
            EXPECT_EQ(error.kind(), DecryptionError::Kind::withheld) << error.what();
            const std::string what = error.what();
            for (const char* code : {"m.unverified", "m.blacklisted", "m.no_olm"})
                if (what.find(code) != std::string::npos)
                    return code;
            // With no known code in the text, the whole message is returned, so the failed
            // comparison shows it.
            return what;
        }
    }

    Json aliceSends()
    {
        // The send that follows flushes what Alice still has queued, such as withheld notices.
        const Json content = server.sendText(alice, kRoom, {kAlice, kBob}, "hi Bob");
        server.send(alice);
        return content;
    }

    CryptoMachine& bob2 = server.signIn(kBob, "BOB2");
};

// An empty expectation means that device reads the message; otherwise it is the withheld code it
// should see.
struct Case {
    const char* name;
    std::function<void(UnverifiedShareTest&)> before;
    std::optional<std::string> bob1;
    std::optional<std::string> bob2;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class UnverifiedShareCases : public UnverifiedShareTest, public ::testing::WithParamInterface<Case> {};

TEST_P(UnverifiedShareCases, TheRoomKeyGoesOnlyWhereBobsVerifiedIdentityVouches)
{
    bobCrossSigns();
    GetParam().before(*this);

    const Json content = aliceSends();
    EXPECT_EQ(withheldFrom(bob, content), GetParam().bob1);
    EXPECT_EQ(withheldFrom(bob2, content), GetParam().bob2);
}

const std::string kUnverified = "m.unverified";

INSTANTIATE_TEST_SUITE_P(
    Cases, UnverifiedShareCases,
    ::testing::Values(
        Case{"NeverVerified", [](UnverifiedShareTest&) {}, std::nullopt, std::nullopt},
        Case{"Verified", [](UnverifiedShareTest& t) { t.aliceVerifiesBob(); }, std::nullopt, kUnverified},
        Case{"VerifiedThenChanged",
             [](UnverifiedShareTest& t) {
                 // BOB1 is signed by the new identity too, yet it is refused, since Alice verified
                 // the old one.
                 t.aliceVerifiesBob();
                 t.bobCrossSigns();
             },
             kUnverified, kUnverified},
        Case{"ChangeAcknowledged",
             [](UnverifiedShareTest& t) {
                 t.aliceVerifiesBob();
                 t.bobCrossSigns();
                 // Acknowledging without verifying gives the same result as NeverVerified: the
                 // unsigned BOB2 gets the key as well.
                 t.alice.acknowledgeIdentityChange(kBob);
             },
             std::nullopt, std::nullopt},
        Case{"NewIdentityVerified",
             [](UnverifiedShareTest& t) {
                 t.aliceVerifiesBob();
                 t.bobCrossSigns();
                 t.aliceVerifiesBob();
             },
             std::nullopt, kUnverified},
        Case{"UnsignedDeviceVerifiedByHand",
             [](UnverifiedShareTest& t) {
                 t.aliceVerifiesBob();
                 // Verifying the device itself makes up for the missing signature of Bob's
                 // identity.
                 t.alice.setDeviceVerified(kBob, "BOB2", true);
             },
             std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(UnverifiedShareTest, AfterTheChangeIsAcknowledgedTheSessionInUseReachesBob)
{
    bobCrossSigns();
    aliceVerifiesBob();
    EXPECT_EQ(withheldFrom(bob, aliceSends()), std::nullopt);

    bobCrossSigns();
    ASSERT_TRUE(alice.identityChanged(kBob));
    const Json withheld = aliceSends();
    // Bob already holds the key of the first session, so this can only hold if Alice moved to a
    // new session after the change.
    EXPECT_EQ(withheldFrom(bob, withheld), kUnverified);
    // Told once per session.
    EXPECT_TRUE(server.send(alice).empty());

    alice.acknowledgeIdentityChange(kBob);
    // Same session as the withheld message, so the key now has to reach devices that were refused
    // it earlier.
    const Json after = aliceSends();
    EXPECT_EQ(sessionOf(after), sessionOf(withheld)) << "a device only added keeps the session";
    EXPECT_EQ(withheldFrom(bob, after), std::nullopt);
    EXPECT_EQ(withheldFrom(bob2, after), std::nullopt);
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
