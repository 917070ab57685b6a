/*
 * Checks how signatures and local flags decide whether a device is cross-signed, whether another
 * user is verified, and which TrustState a device ends up with. User builds a complete identity
 * with real keys and signatures, and the tests change one link of it and ask again. The chain runs
 * from our master key through our user-signing key to the other user's master key, then through
 * their self-signing key to the device. Keys are generated afresh for each User, so two User
 * objects with the same id stand for different identities, which several cases use as impostors.
 */
#include "platform/matrix/crypto/cross_signing_trust.h"

#include "platform/matrix/crypto/cross_signing.h"
#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/signed_json.h"
#include "tests/platform/matrix/crypto/crypto_test_values.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessaly::platform::matrix::crypto {
namespace {

using testing::kAlice;
using testing::kBob;

using Json = nlohmann::ordered_json;


// The public key is read out of the object itself, so the record and its signed JSON agree until a
// test sets them apart.
StoredCrossSigningKey stored(const Json& keyObject)
{
    return {keyObject.at("user_id").get<std::string>(), crossSigningPublicKeyOf(keyObject), keyObject};
}

// A user with published cross-signing keys and one device signed by its self-signing key.
struct User {
    explicit User(const std::string& userId) : keys(CrossSigningKeys::generate(userId))
    {
        const Json body = keys.uploadBody(account, "DEV");
        identity = {stored(body.at("master_key")), stored(body.at("self_signing_key")),
                    stored(body.at("user_signing_key"))};
        Json deviceKeys{{"user_id", userId},
                        {"device_id", "DEV"},
                        {"keys", {{"ed25519:DEV", account.identityKeys().ed25519}}}};
        signJson(deviceKeys, account, userId, "DEV");
        // The device's own signature is already in place under the same user id. Merging adds the
        // self-signing signature beside it, where an assignment would drop the first.
        deviceKeys["signatures"].merge_patch(keys.signOwnDevice(deviceKeys).at(userId).at("DEV").at("signatures"));
        device = {userId, "DEV", deviceKeys};
    }

    // This user's user-signing key vouches for the other's master key.
    void signMasterOf(User& other) const
    {
        // A reference into the other user's identity, so the new signature lands there. The
        // optional must hold a master key.
        StoredCrossSigningKey& theirs = *other.identity.master;
        const Json body = keys.signUser(theirs.key);
        // The answer is nested by user id and then by the master's public key, which takes the
        // place of a device id. The merge keeps signatures the object already carries.
        theirs.key["signatures"].merge_patch(body.at(theirs.userId).at(theirs.publicKey).at("signatures"));
    }

    OlmAccountHolder account = OlmAccountHolder::create();
    CrossSigningKeys keys;
    CrossSigningIdentity identity;
    StoredDevice device;
};

// Swaps the first character for a different one, so "Abc" becomes "Bbc" and "xbc" becomes "Abc":
// the length stays and the text differs in both cases. The entry must exist, since get_ref throws
// on the null that operator[] would create for a missing one.
void breakSignature(Json& object, const std::string& userId, const std::string& keyId)
{
    std::string& signature = object["signatures"][userId]["ed25519:" + keyId].get_ref<std::string&>();
    signature[0] = signature[0] == 'A' ? 'B' : 'A';
}

struct DeviceCase {
    const char* name;
    // Edits the copies the test is about to check. The untouched User comes along for cases that
    // need its private keys.
    std::function<void(User& alice, StoredDevice& device, StoredCrossSigningKey& selfSigning,
                       StoredCrossSigningKey& master)>
        change;
    bool crossSigned;
};

class DeviceCrossSigning : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceCrossSigning, FollowsTheChainToTheMasterKey)
{
    User alice(kAlice);
    StoredDevice device = alice.device;
    StoredCrossSigningKey selfSigning = *alice.identity.selfSigning;
    StoredCrossSigningKey master = *alice.identity.master;
    // The chain has to hold before the change, otherwise a false afterwards would prove nothing
    // about the link under test.
    ASSERT_TRUE(isDeviceCrossSigned(device, selfSigning, master));

    GetParam().change(alice, device, selfSigning, master);

    EXPECT_EQ(isDeviceCrossSigned(device, selfSigning, master), GetParam().crossSigned);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, DeviceCrossSigning,
    ::testing::Values(
        DeviceCase{"Intact", [](User&, StoredDevice&, StoredCrossSigningKey&, StoredCrossSigningKey&) {}, true},
        DeviceCase{"DeviceSignatureTampered",
                   [](User&, StoredDevice& device, StoredCrossSigningKey& selfSigning, StoredCrossSigningKey&) {
                       // Damages the self-signing signature; the one made by the device itself
                       // stays good and must not be enough.
                       breakSignature(device.keys, kAlice, selfSigning.publicKey);
                   },
                   false},
        DeviceCase{"DeviceKeysChanged",
                   [](User&, StoredDevice& device, StoredCrossSigningKey&, StoredCrossSigningKey&) {
                       // The signatures stay as they were, but the content they cover is now
                       // different.
                       device.keys["keys"]["ed25519:DEV"] = "other";
                   },
                   false},
        DeviceCase{"SelfSigningSignatureTampered",
                   [](User&, StoredDevice&, StoredCrossSigningKey& selfSigning, StoredCrossSigningKey& master) {
                       breakSignature(selfSigning.key, kAlice, master.publicKey);
                   },
                   false},
        DeviceCase{"SelfSigningKeyNotSignedByThatMaster",
                   [](User&, StoredDevice&, StoredCrossSigningKey&, StoredCrossSigningKey& master) {
                       // The temporary User has the same id but new keys, so its master never
                       // signed this self-signing key.
                       master = *User(kAlice).identity.master;
                   },
                   false},
        DeviceCase{"SignedByUserSigningKeyInstead",
                   [](User& alice, StoredDevice& device, StoredCrossSigningKey& selfSigning, StoredCrossSigningKey&) {
                       // Both signatures are good here: the master signed the user-signing key,
                       // and that key signs the device. The key's usage is the reason to refuse.
                       selfSigning = *alice.identity.userSigning;
                       signJsonWith(alice.keys.key(KeyUsage::userSigning), kAlice, device.keys);
                   },
                   false},
        // The master key vouches for the key its object names, not for the one the record claims.
        DeviceCase{"RecordKeyIsNotTheObjectsKey",
                   [](User&, StoredDevice& device, StoredCrossSigningKey& selfSigning, StoredCrossSigningKey&) {
                       // The device really is signed by the rogue key, and the key object still
                       // has its valid master signature. Comparing the record's publicKey with the
                       // object is what exposes the swap.
                       const PkSigning rogue = PkSigning::generate();
                       selfSigning.publicKey = rogue.publicKey();
                       signJsonWith(rogue, kAlice, device.keys);
                   },
                   false},
        DeviceCase{"DeviceOfAnotherUser",
                   [](User&, StoredDevice& device, StoredCrossSigningKey&, StoredCrossSigningKey&) {
                       // The record's userId lies outside the signed JSON, so all signatures still
                       // match and the two ids have to be compared.
                       device.userId = kBob;
                   },
                   false},
        DeviceCase{"DeviceKeysNameAnotherUser",
                   [](User&, StoredDevice& device, StoredCrossSigningKey&, StoredCrossSigningKey&) {
                       device.keys["user_id"] = kBob;
                   },
                   false},
        DeviceCase{"DeviceKeysNameAnotherDevice",
                   [](User&, StoredDevice& device, StoredCrossSigningKey&, StoredCrossSigningKey&) {
                       // Again just the record changes: the signed JSON still says "DEV", so the
                       // signature alone would pass.
                       device.deviceId = "OTHER";
                   },
                   false},
        DeviceCase{"KeysOfAnotherUser",
                   [](User&, StoredDevice&, StoredCrossSigningKey& selfSigning, StoredCrossSigningKey& master) {
                       // Bob's two keys form a valid pair, but neither belongs to the owner of the
                       // device.
                       const User bob(kBob);
                       selfSigning = *bob.identity.selfSigning;
                       master = *bob.identity.master;
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

class UserVerificationTest : public ::testing::Test {
protected:
    // Signs in one direction: Alice vouches for Bob, and Bob does not vouch for Alice.
    void SetUp() override { alice.signMasterOf(bob); }

    // Reads both identities at the moment of the call, so a test can damage a key and simply ask
    // again.
    bool bobVerified() const
    {
        return isUserVerified(*bob.identity.master, *alice.identity.userSigning, *alice.identity.master);
    }

    User alice{kAlice};
    User bob{kBob};
};

TEST_F(UserVerificationTest, MasterKeySignedByOurUserSigningKeyIsVerified)
{
    EXPECT_TRUE(bobVerified());
    EXPECT_FALSE(isUserVerified(*alice.identity.master, *bob.identity.userSigning, *bob.identity.master));
}

TEST_F(UserVerificationTest, BrokenLinksAreNotVerified)
{
    // Taken after SetUp, so it includes Alice's signature. Putting it back undoes the previous
    // damage and leaves one broken link per check.
    const StoredCrossSigningKey bobMaster = *bob.identity.master;
    breakSignature(bob.identity.master->key, kAlice, alice.identity.userSigning->publicKey);
    EXPECT_FALSE(bobVerified()) << "tampered signature";

    bob.identity.master = bobMaster;
    // Replaces the signed key list while Alice's signature remains, so the signature no longer
    // fits the content.
    bob.identity.master->key["keys"] = {{"ed25519:x", "x"}};
    EXPECT_FALSE(bobVerified()) << "master key changed after signing";

    bob.identity.master = *User(kBob).identity.master;
    EXPECT_FALSE(bobVerified()) << "another master key of that user";

    bob.identity.master = bobMaster;
    // Bob's master key is good again; now the break is on our side, as the new master did not sign
    // Alice's existing user-signing key.
    alice.identity.master = *User(kAlice).identity.master;
    EXPECT_FALSE(bobVerified()) << "user-signing key not signed by our master";
}

TEST_F(UserVerificationTest, OnlyAUserSigningKeyVouches)
{
    const User otherAlice(kAlice);
    // Alice's self-signing key signs Bob's master key: the usage is wrong.
    StoredCrossSigningKey& theirs = *bob.identity.master;
    // This signature is genuine and the self-signing key is signed by Alice's master, so nothing
    // but the usage can fail the first check. The second offers a user-signing key from an
    // unrelated identity of the same user id.
    signJsonWith(alice.keys.key(KeyUsage::selfSigning), kAlice, theirs.key);
    EXPECT_FALSE(isUserVerified(theirs, *alice.identity.selfSigning, *alice.identity.master));
    EXPECT_FALSE(isUserVerified(theirs, *otherAlice.identity.userSigning, *alice.identity.master));
}

// One combination of local flags and signatures with the state it must give. The table rows fill
// these fields by position, so reordering them changes the meaning of rows that still compile.
struct TrustCase {
    const char* name;
    bool deviceVerified;
    bool deviceBlocked;
    bool crossSigned;         // the device's self-signing signature is intact
    bool bobMasterVerified;   // Bob's master key verified here
    bool bobMasterBlocked;
    bool vouchedByAlice;      // Alice's user-signing key signed Bob's master key
    bool aliceMasterVerified;
    TrustState expected;
};

class DeviceTrust : public ::testing::TestWithParam<TrustCase> {};

TEST_P(DeviceTrust, FollowsFlagsThenIdentity)
{
    const TrustCase& c = GetParam();
    User alice(kAlice);
    User bob(kBob);
    if (c.vouchedByAlice)
        alice.signMasterOf(bob);
    if (!c.crossSigned)
        breakSignature(bob.device.keys, kBob, bob.identity.selfSigning->publicKey);
    // The flags are plain fields beside the signed JSON, so setting them leaves the signatures
    // intact.
    bob.device.verified = c.deviceVerified;
    bob.device.blocked = c.deviceBlocked;
    bob.identity.master->verified = c.bobMasterVerified;
    bob.identity.master->blocked = c.bobMasterBlocked;
    alice.identity.master->verified = c.aliceMasterVerified;

    EXPECT_EQ(trustStateOf(bob.device, bob.identity, alice.identity), c.expected);
}

// Some rows differ in one input to show what decides. Bob's master vouched for by Alice gives a
// verified identity when her master is verified and an unverified one when it is not.
// BlockedMaster has every good sign set, yet the block on the master lowers the result to an
// unverified identity and does not make the device itself blocked. NotCrossSigned shows that a
// verified master does not help a device it has no intact chain to.
INSTANTIATE_TEST_SUITE_P(
    States, DeviceTrust,
    ::testing::Values(
        TrustCase{"BlockedWinsOverVerified", true, true, true, true, false, true, true, TrustState::blocked},
        TrustCase{"VerifiedLocallyWithoutCrossSigning", true, false, false, false, false, false, false,
                  TrustState::verifiedLocally},
        TrustCase{"VouchedByOurVerifiedMaster", false, false, true, false, false, true, true,
                  TrustState::crossSignedByVerifiedIdentity},
        TrustCase{"MasterVerifiedHere", false, false, true, true, false, false, false,
                  TrustState::crossSignedByVerifiedIdentity},
        TrustCase{"VouchedByOurUnverifiedMaster", false, false, true, false, false, true, false,
                  TrustState::crossSignedByUnverifiedIdentity},
        TrustCase{"NotVouched", false, false, true, false, false, false, true,
                  TrustState::crossSignedByUnverifiedIdentity},
        TrustCase{"BlockedMaster", false, false, true, true, true, true, true,
                  TrustState::crossSignedByUnverifiedIdentity},
        TrustCase{"NotCrossSigned", false, false, false, true, false, true, true, TrustState::unverified}),
    [](const auto& info) { return std::string(info.param.name); });

// For our own device the same identity is passed as owner and as ourselves, so the verified flag
// on our master decides without a user-signing signature.
TEST(DeviceTrustOwnDevices, FollowOurOwnMasterKey)
{
    User alice(kAlice);
    EXPECT_EQ(trustStateOf(alice.device, alice.identity, alice.identity), TrustState::crossSignedByUnverifiedIdentity);
    alice.identity.master->verified = true;
    EXPECT_EQ(trustStateOf(alice.device, alice.identity, alice.identity), TrustState::crossSignedByVerifiedIdentity);
    // The master is still marked verified, but without the self-signing key nothing connects it to
    // the device.
    alice.identity.selfSigning.reset();
    EXPECT_EQ(trustStateOf(alice.device, alice.identity, alice.identity), TrustState::unverified);
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
