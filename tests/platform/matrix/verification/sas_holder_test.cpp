/*
 * Two holders that have swapped public keys must derive equal bytes and equal MACs, and these
 * tests check that from both ends. The fixture does the key swap in its constructor, so its tests
 * start from a finished agreement; the parameterised suite inherits that and runs once per MAC
 * method. Keys are fresh in each run, so results are compared between the two sides instead of
 * with fixed values. The remaining tests build their own holders to cover a missing key, a
 * malformed key and the lookup of method names.
 */
#include "platform/matrix/verification/sas_holder.h"

#include "platform/matrix/crypto/olm_error.h"
#include "platform/matrix/verification/sas_strings.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessaly::platform::matrix::verification {
namespace {

using crypto::OlmError;

const SasDevice kHolderAlice{"@alice:example.org", "ALICEDEV"};
const SasDevice kHolderBob{"@bob:example.org", "BOBDEV"};
constexpr const char* kHolderTransaction = "txn1";
// Used here only as the text to be authenticated; calculateMac takes "another key" just as well.
constexpr const char* kAliceEd25519 = "nE6W2fCblxDcOFmeEtCHNl8/l8bXcu7GKyAswA4r3mM";

class SasHolderTest : public ::testing::Test {
protected:
    SasHolderTest()
    {
        // Both directions are needed: a holder that lacks the other side's key throws
        // OLM_SAS_THEIR_KEY_NOT_SET from generateBytes and calculateMac.
        alice.setTheirKey(bob.publicKey());
        bob.setTheirKey(alice.publicKey());
    }

    // Alice started, so her device comes first on both sides.
    std::string info() const { return sasInfo({kHolderAlice, alice.publicKey()}, {kHolderBob, bob.publicKey()}, kHolderTransaction); }

    // Member initialisers run before the constructor body, so both public keys exist when they are
    // swapped.
    SasHolder alice = SasHolder::create();
    SasHolder bob = SasHolder::create();
};

TEST_F(SasHolderTest, EachHolderHasItsOwnPublicKey)
{
    EXPECT_EQ(alice.publicKey().size(), 43u); // 32 bytes, unpadded base64
    EXPECT_NE(alice.publicKey(), bob.publicKey());
    EXPECT_FALSE(SasHolder::create().hasTheirKey());
    EXPECT_TRUE(alice.hasTheirKey());
}

TEST_F(SasHolderTest, BothSidesDeriveTheSameBytes)
{
    const auto bytes = alice.generateBytes(info(), kSasEmojiBytes);
    EXPECT_EQ(bytes.size(), kSasEmojiBytes);
    EXPECT_EQ(bob.generateBytes(info(), kSasEmojiBytes), bytes);

    // The transaction id is part of the info string, so the same key pair gives other bytes in
    // another transaction.
    const std::string otherTransaction = sasInfo({kHolderAlice, alice.publicKey()}, {kHolderBob, bob.publicKey()}, "txn2");
    EXPECT_NE(bob.generateBytes(otherTransaction, kSasEmojiBytes), bytes);
}

TEST_F(SasHolderTest, ADifferentKeyGivesDifferentBytes)
{
    // Bob's end agreed with someone in the middle instead of Alice.
    SasHolder eve = SasHolder::create();
    SasHolder bobWithEve = SasHolder::create();
    bobWithEve.setTheirKey(eve.publicKey());

    // Both calls get the same info string, built from the fixture's keys, so the difference can
    // come only from the shared secret.
    EXPECT_NE(bobWithEve.generateBytes(info(), kSasEmojiBytes), alice.generateBytes(info(), kSasEmojiBytes));
}

class SasMacTest : public SasHolderTest, public ::testing::WithParamInterface<SasMacMethod> {};

TEST_P(SasMacTest, TheReceiverRecomputesTheSendersMac)
{
    const std::string keyId = "ed25519:ALICEDEV";
    const std::string info = sasMacInfo(kHolderAlice, kHolderBob, kHolderTransaction, keyId);
    const std::string mac = alice.calculateMac(kAliceEd25519, info, GetParam());
    // A 32-byte MAC is 256 bits, and at 6 bits a character that takes 43 characters without
    // padding.
    EXPECT_EQ(mac.size(), 43u);
    EXPECT_EQ(bob.calculateMac(kAliceEd25519, info, GetParam()), mac);

    // The key, its id and the direction are all bound.
    EXPECT_NE(bob.calculateMac("another key", info, GetParam()), mac);
    EXPECT_NE(bob.calculateMac(kAliceEd25519, sasKeyIdsMacInfo(kHolderAlice, kHolderBob, kHolderTransaction), GetParam()), mac);
    EXPECT_NE(bob.calculateMac(kAliceEd25519, sasMacInfo(kHolderBob, kHolderAlice, kHolderTransaction, keyId), GetParam()), mac);
}

INSTANTIATE_TEST_SUITE_P(Methods, SasMacTest,
                         ::testing::Values(SasMacMethod::hkdfHmacSha256V2, SasMacMethod::hkdfHmacSha256),
                         [](const auto& info) {
                             return info.param == SasMacMethod::hkdfHmacSha256V2 ? "V2" : "Original";
                         });

TEST_F(SasHolderTest, OriginalMethodIsTheSameMacInLibolmsOwnBase64)
{
    const std::string info = sasMacInfo(kHolderAlice, kHolderBob, kHolderTransaction, "ed25519:ALICEDEV");
    const std::string v2 = alice.calculateMac(kAliceEd25519, info, SasMacMethod::hkdfHmacSha256V2);
    const std::string original = alice.calculateMac(kAliceEd25519, info, SasMacMethod::hkdfHmacSha256);
    // libolm encodes that MAC over its own buffer, so only the first 3 bytes come out right.
    EXPECT_EQ(original.substr(0, 4), v2.substr(0, 4));
    EXPECT_NE(original, v2);
}

// The step has to throw OlmError with this code. ADD_FAILURE records the failure without throwing,
// and an exception of another type passes through to the test framework, which fails the test.
void expectTheirKeyNotSet(const std::function<void()>& step)
{
    try {
        step();
        ADD_FAILURE() << "worked without their key";
    } catch (const OlmError& error) {
        EXPECT_EQ(error.libraryCode(), "OLM_SAS_THEIR_KEY_NOT_SET");
    }
}

TEST(SasHolderErrors, BytesAndMacsNeedTheirKey)
{
    SasHolder sas = SasHolder::create();
    expectTheirKeyNotSet([&] { sas.generateBytes("info", kSasEmojiBytes); });
    expectTheirKeyNotSet([&] { sas.calculateMac("key", "info", SasMacMethod::hkdfHmacSha256V2); });
}

TEST(SasHolderErrors, MalformedKeysAreRefusedWithoutQuotingThem)
{
    const std::string valid = SasHolder::create().publicKey();
    // A fresh key has 43 characters, so the cases cover a short key, the right length outside the
    // base64 alphabet, one character too many, padding, and a space in the last place.
    for (const std::string& key : {std::string("too short"), std::string(43, '!'), valid + "A", valid + "=",
                                   valid.substr(0, 42) + " "}) {
        SasHolder sas = SasHolder::create();
        try {
            sas.setTheirKey(key);
            ADD_FAILURE() << "accepted " << key;
        } catch (const OlmError& error) {
            EXPECT_EQ(error.kind(), OlmError::Kind::badMessage) << key;
            // The rejected text comes from the other side and must not be repeated in the message.
            EXPECT_EQ(std::string(error.what()).find(key), std::string::npos);
        }
        // A refused key must leave the holder as if none had been set.
        EXPECT_FALSE(sas.hasTheirKey()) << key;
    }
}

struct MethodName {
    const char* name;
    std::optional<SasMacMethod> method;
};

TEST(SasMacMethodNames, OnlyTheMethodsWeSpeakAreKnown)
{
    const MethodName cases[] = {
        {"hkdf-hmac-sha256.v2", SasMacMethod::hkdfHmacSha256V2},
        {"hkdf-hmac-sha256", SasMacMethod::hkdfHmacSha256},
        {"hmac-sha256", std::nullopt},
        {"HKDF-HMAC-SHA256.V2", std::nullopt},
        {"", std::nullopt},
    };
    // The lookup is exact and case-sensitive; a name outside the two methods, the empty one
    // included, gives nullopt and no exception.
    for (const MethodName& entry : cases)
        EXPECT_EQ(sasMacMethod(entry.name), entry.method) << entry.name;
}

} // namespace
} // namespace tessaly::platform::matrix::verification
