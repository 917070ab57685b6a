#include "platform/matrix/crypto/pk_signing.h"

#include "platform/matrix/crypto/signed_json.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tessaly::platform::matrix::crypto {
namespace {

// RFC 8032, section 7.1, test 1: seed, public key and the signature of the empty message.
const std::string kSeed = "\x9d\x61\xb1\x9d\xef\xfd\x5a\x60\xba\x84\x4a\xf4\x92\xec\x2c\xc4"
                          "\x44\x49\xc5\x69\x7b\x32\x69\x19\x70\x3b\xac\x03\x1c\xae\x7f\x60";
const std::string kPublicKey = "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo";
const std::string kEmptySignature =
    "5VZDAMNgrHKQhuLMgG6CioSHfx645dl02HPgZSJJAVVfuIIVkKM7rMYeOXAc+bRr0lv18FlbviRlUUFDjnoQCw";

TEST(PkSigning, FixedSeedGivesReferenceKeyAndSignature)
{
    const PkSigning signing = PkSigning::fromSeed(kSeed);

    EXPECT_EQ(signing.publicKey(), kPublicKey);
    EXPECT_EQ(signing.seed(), kSeed);
    EXPECT_EQ(signing.sign(""), kEmptySignature);
}

TEST(PkSigning, GeneratedKeyRebuildsFromItsSeedAndSignaturesVerify)
{
    const PkSigning generated = PkSigning::generate();
    const std::string seed = generated.seed();

    EXPECT_EQ(seed.size(), PkSigning::seedLength());
    EXPECT_EQ(PkSigning::fromSeed(seed).publicKey(), generated.publicKey());
    EXPECT_NE(PkSigning::generate().publicKey(), generated.publicKey());

    const std::string signature = generated.sign("message");
    EXPECT_TRUE(verifyEd25519(generated.publicKey(), "message", signature));
    EXPECT_FALSE(verifyEd25519(generated.publicKey(), "messagf", signature));
}

TEST(PkSigning, MovedKeyStillSigns)
{
    PkSigning first = PkSigning::fromSeed(kSeed);
    PkSigning second = PkSigning::generate();
    second = std::move(first);

    EXPECT_EQ(second.publicKey(), kPublicKey);
    EXPECT_EQ(second.sign(""), kEmptySignature);
}

TEST(PkSigning, RefusesSeedsOfAnotherLength)
{
    for (const std::string& seed : {std::string(), kSeed.substr(1), kSeed + '\0'})
        EXPECT_THROW(PkSigning::fromSeed(seed), std::invalid_argument) << seed.size();
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
