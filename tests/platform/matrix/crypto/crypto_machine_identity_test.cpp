/*
 * Replaces cross-signing identities on the fake server and checks when Alice's machine raises,
 * keeps and clears its warning about the change. A change travels in steps: new keys are
 * published, a sync tells Alice that the user's list changed, and the keys/query she sends next
 * brings the new master key. identityChanged is the lasting state, while takeIdentityChanges hands
 * a change over once. Her store is SQLite, so a restart shows what was really saved.
 */
#include "crypto_machine_test_base.h"

#include <functional>

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;

// Alice over SQLite follows Bob, whose device and cross-signing keys are on the server.
class IdentityChangeTest : public ::testing::Test {
protected:
    // Bob's identity is published before Alice's first query, so the master key she learns here is
    // her starting point and not a change.
    IdentityChangeTest()
    {
        server.signIn(kBob, "BOB");
        server.publishCrossSigningKeys(CrossSigningKeys::generate(kBob));
        alice->updateTrackedUsers({kBob});
        server.send(*alice);
    }

    // Reads the key Alice has stored, not the one the server lists, so it still gives the old key
    // until she has synced and queried.
    std::string bobsMasterKey() const { return alice->masterKey(kBob)->publicKey; }

    // Bob makes new cross-signing keys; Alice learns them from her next sync and keys/query.
    void bobResetsHisIdentity()
    {
        server.publishCrossSigningKeys(CrossSigningKeys::generate(kBob));
        server.sync(*alice);
        server.send(*alice);
    }

    FakeHomeserver server;
    // This is a pointer because restart destroys the machine and returns another; a test must
    // assign the result before it goes on. The initialiser uses server, which therefore has to be
    // declared first.
    CryptoMachine* alice = &server.signIn(kAlice, "ALICE", StoreKind::sqlite);
};

TEST_F(IdentityChangeTest, AVerifiedUsersNewMasterKeyIsFlaggedUnverifiedAndSurvivesARestart)
{
    ASSERT_TRUE(alice->setMasterKeyVerified(kBob, bobsMasterKey()));
    const std::string verified = bobsMasterKey();

    bobResetsHisIdentity();

    ASSERT_NE(bobsMasterKey(), verified);
    EXPECT_FALSE(alice->masterKey(kBob)->verified);
    // Taking the report does not clear this state, which is still set after the restart below.
    EXPECT_TRUE(alice->identityChanged(kBob));
    EXPECT_EQ(alice->takeIdentityChanges(), std::vector{kBob});
    EXPECT_TRUE(alice->takeIdentityChanges().empty()) << "reported once";

    alice = &server.restart(kAlice, "ALICE");
    EXPECT_TRUE(alice->identityChanged(kBob));
    EXPECT_FALSE(alice->masterKey(kBob)->verified);

    // Bob's devices change but his master key does not: the warning stays, and is not raised again.
    server.publishDeviceKeys(kBob, "BOB", Json(server.deviceKeys(kBob, "BOB")));
    server.sync(*alice);
    server.send(*alice);
    EXPECT_TRUE(alice->identityChanged(kBob));
    EXPECT_TRUE(alice->takeIdentityChanges().empty());
}

TEST_F(IdentityChangeTest, TheFlagClearsWhenAcknowledgedOrTheNewKeyIsVerified)
{
    struct Case {
        const char* name;
        // Returns void because a gtest ASSERT inside the lambda needs that; such a failure leaves
        // the lambda, not the test.
        std::function<void(CryptoMachine&, const std::string& newKey)> clear;
        bool verifiedAfter;
    };
    const Case cases[] = {
        {"acknowledged", [](CryptoMachine& m, const std::string&) { m.acknowledgeIdentityChange(kBob); }, false},
        {"new key verified",
         [](CryptoMachine& m, const std::string& newKey) { ASSERT_TRUE(m.setMasterKeyVerified(kBob, newKey)); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second pass starts from the key the first one ended with. The acknowledged case
        // leaves that key unverified, and replacing an unverified key would raise no flag.
        ASSERT_TRUE(alice->setMasterKeyVerified(kBob, bobsMasterKey()));
        bobResetsHisIdentity();
        ASSERT_TRUE(alice->identityChanged(kBob));

        c.clear(*alice, bobsMasterKey());
        alice = &server.restart(kAlice, "ALICE");
        EXPECT_FALSE(alice->identityChanged(kBob));
        EXPECT_EQ(alice->masterKey(kBob)->verified, c.verifiedAfter);
    }
}

// Our own identity replaced from elsewhere stays flagged until it is proved
// ours; acknowledging it, as one would a peer's, does not make it ours.
TEST_F(IdentityChangeTest, OurOwnNewIdentityIsClearedOnlyByAProof)
{
    struct Case {
        const char* name;
        std::function<void(CryptoMachine&, const CrossSigningKeys& fresh)> answer;
        bool ours;
    };
    const Case cases[] = {
        {"acknowledged", [](CryptoMachine& m, const CrossSigningKeys&) { m.acknowledgeIdentityChange(kAlice); },
         false},
        {"new key verified",
         [](CryptoMachine& m, const CrossSigningKeys& fresh) {
             ASSERT_TRUE(m.setMasterKeyVerified(kAlice, fresh.key(KeyUsage::master).publicKey()));
         },
         true},
        {"new keys unlocked here",
         [](CryptoMachine& m, const CrossSigningKeys& fresh) { m.setOwnCrossSigningKeys(fresh); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CrossSigningKeys first = CrossSigningKeys::generate(kAlice);
        server.publishCrossSigningKeys(first);
        // From the second pass on this also clears the flag that the acknowledged case left set,
        // so the next change is raised afresh.
        alice->setOwnCrossSigningKeys(first);
        server.send(*alice);
        ASSERT_TRUE(alice->masterKey(kAlice)->verified);

        const CrossSigningKeys fresh = CrossSigningKeys::generate(kAlice);
        // The server gets the fresh identity but the machine is not given its keys, as when
        // another client had replaced it.
        server.publishCrossSigningKeys(fresh);
        server.sync(*alice);
        server.send(*alice);
        ASSERT_EQ(alice->masterKey(kAlice)->publicKey, fresh.key(KeyUsage::master).publicKey());
        ASSERT_TRUE(alice->identityChanged(kAlice));
        EXPECT_EQ(alice->takeIdentityChanges(), std::vector{kAlice});

        c.answer(*alice, fresh);
        alice = &server.restart(kAlice, "ALICE");
        EXPECT_EQ(alice->identityChanged(kAlice), !c.ours);
        EXPECT_EQ(alice->masterKey(kAlice)->verified, c.ours);
    }
}

TEST_F(IdentityChangeTest, AUserVerifiedThroughOurUserSigningKeyIsFlaggedToo)
{
    const CrossSigningKeys ours = CrossSigningKeys::generate(kAlice);
    server.publishCrossSigningKeys(ours);
    alice->setOwnCrossSigningKeys(ours);
    server.send(*alice);
    ASSERT_TRUE(alice->signUserIdentity(kBob));
    server.send(*alice);
    // The verified mark and the trust gained through our signature are separate, so the flag below
    // cannot stem from the mark.
    ASSERT_FALSE(alice->masterKey(kBob)->verified) << "trusted through the signature only";

    bobResetsHisIdentity();

    EXPECT_TRUE(alice->identityChanged(kBob));
    EXPECT_EQ(alice->takeIdentityChanges(), std::vector{kBob});
}

TEST_F(IdentityChangeTest, AnUnverifiedUsersNewMasterKeyIsNotFlagged)
{
    const std::string first = bobsMasterKey();
    bobResetsHisIdentity();

    ASSERT_NE(bobsMasterKey(), first);
    EXPECT_FALSE(alice->identityChanged(kBob));
    EXPECT_TRUE(alice->takeIdentityChanges().empty());
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
