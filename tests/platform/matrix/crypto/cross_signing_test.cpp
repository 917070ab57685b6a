#include "platform/matrix/crypto/cross_signing.h"

#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/signed_json.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "tests/platform/matrix/crypto/crypto_test_values.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tessaly::platform::matrix::crypto {
namespace {

using testing::kAlice;
using testing::kBob;

using Json = nlohmann::ordered_json;

constexpr KeyUsage kUsages[] = {KeyUsage::master, KeyUsage::selfSigning, KeyUsage::userSigning};

TEST(CrossSigningSeeds, KeysRecreatedFromExportedSeedsMatch)
{
    const CrossSigningKeys keys = CrossSigningKeys::generate(kAlice);
    const CrossSigningKeys restored(kAlice, importSeed(exportSeed(keys.key(KeyUsage::master))),
                                    importSeed(exportSeed(keys.key(KeyUsage::selfSigning))),
                                    importSeed(exportSeed(keys.key(KeyUsage::userSigning))));

    for (const KeyUsage usage : kUsages) {
        EXPECT_EQ(restored.key(usage).publicKey(), keys.key(usage).publicKey()) << usageName(usage);
        EXPECT_EQ(restored.keyObject(usage), keys.keyObject(usage)) << usageName(usage);
    }
    EXPECT_NE(keys.key(KeyUsage::master).publicKey(), keys.key(KeyUsage::selfSigning).publicKey());
    EXPECT_NE(keys.key(KeyUsage::selfSigning).publicKey(), keys.key(KeyUsage::userSigning).publicKey());
}

TEST(CrossSigningSeeds, ExportIsUnpaddedBase64OfTheSeed)
{
    const PkSigning signing = PkSigning::generate();
    const std::string exported = exportSeed(signing);

    EXPECT_EQ(exported.find('='), std::string::npos);
    EXPECT_EQ(decodeBase64(exported), signing.seed());
}

TEST(CrossSigningSeeds, ImportRefusesWhatIsNoSeed)
{
    const std::string seed = PkSigning::generate().seed();
    for (const std::string& text : {std::string("not base64!"), encodeUnpaddedBase64(seed.substr(1)),
                                    encodeUnpaddedBase64(seed + "x"), std::string()})
        EXPECT_THROW(importSeed(text), std::invalid_argument) << text;
}

class CrossSigningKeysTest : public ::testing::Test {
protected:
    OlmAccountHolder account = OlmAccountHolder::create();
    CrossSigningKeys keys = CrossSigningKeys::generate(kAlice);
    const PkSigning& master = keys.key(KeyUsage::master);
};

TEST_F(CrossSigningKeysTest, UploadBodyHoldsEachKeySignedByItsSigner)
{
    const Json body = keys.uploadBody(account, "DEV");
    const struct {
        const char* member;
        KeyUsage usage;
    } parts[] = {{"master_key", KeyUsage::master},
                 {"self_signing_key", KeyUsage::selfSigning},
                 {"user_signing_key", KeyUsage::userSigning}};

    ASSERT_EQ(body.size(), std::size(parts));
    for (const auto& [member, usage] : parts) {
        const Json& object = body.at(member);
        EXPECT_EQ(object.at("user_id"), kAlice) << member;
        EXPECT_EQ(object.at("usage"), Json::array({usageName(usage)})) << member;
        EXPECT_EQ(crossSigningPublicKeyOf(object), keys.key(usage).publicKey()) << member;
    }
    const Json& masterKey = body.at("master_key");
    EXPECT_TRUE(hasValidSignature(masterKey, kAlice, "DEV", account.identityKeys().ed25519));
    EXPECT_FALSE(signedBy(masterKey, kAlice, master));
    for (const char* member : {"self_signing_key", "user_signing_key"}) {
        EXPECT_TRUE(signedBy(body.at(member), kAlice, master)) << member;
        EXPECT_FALSE(hasValidSignature(body.at(member), kAlice, "DEV", account.identityKeys().ed25519)) << member;
    }
}

TEST_F(CrossSigningKeysTest, SignJsonWithKeepsOtherSignaturesAndIgnoresUnsigned)
{
    Json object = Json::parse(R"({"a": 1, "unsigned": {"note": "x"}})");
    signJson(object, account, kAlice, "DEV");
    signJsonWith(master, kAlice, object);

    EXPECT_TRUE(signedBy(object, kAlice, master));
    EXPECT_TRUE(hasValidSignature(object, kAlice, "DEV", account.identityKeys().ed25519));
    object["unsigned"]["note"] = "y";
    EXPECT_TRUE(signedBy(object, kAlice, master));
    object["a"] = 2;
    EXPECT_FALSE(signedBy(object, kAlice, master));
}

TEST_F(CrossSigningKeysTest, OwnDeviceIsSignedBySelfSigningKeyAlone)
{
    Json deviceKeys = Json::parse(R"({"user_id": "@alice:example.org", "device_id": "DEV",
                                      "keys": {"ed25519:DEV": "abc"}, "unsigned": {"device_display_name": "x"}})");
    signJson(deviceKeys, account, kAlice, "DEV");

    const Json body = keys.signOwnDevice(deviceKeys);

    ASSERT_EQ(body.size(), 1U);
    ASSERT_EQ(body.at(kAlice).size(), 1U);
    const Json& signedKeys = body.at(kAlice).at("DEV");
    EXPECT_TRUE(signedBy(signedKeys, kAlice, keys.key(KeyUsage::selfSigning)));
    EXPECT_EQ(signedKeys.at("signatures").at(kAlice).size(), 1U);
    EXPECT_FALSE(signedKeys.contains("unsigned"));
    EXPECT_EQ(signedKeys.at("keys"), deviceKeys.at("keys"));

    deviceKeys["user_id"] = kBob;
    EXPECT_THROW(keys.signOwnDevice(deviceKeys), std::invalid_argument);
}

TEST_F(CrossSigningKeysTest, OtherUsersMasterKeyIsSignedByUserSigningKey)
{
    const CrossSigningKeys bob = CrossSigningKeys::generate(kBob);
    const std::string bobMaster = bob.key(KeyUsage::master).publicKey();

    const Json body = keys.signUser(bob.uploadBody(OlmAccountHolder::create(), "BOBDEV").at("master_key"));

    ASSERT_EQ(body.size(), 1U);
    const Json& signedKey = body.at(kBob).at(bobMaster);
    EXPECT_TRUE(signedBy(signedKey, kAlice, keys.key(KeyUsage::userSigning)));
    EXPECT_FALSE(signedKey.at("signatures").contains(kBob));
    EXPECT_EQ(crossSigningPublicKeyOf(signedKey), bobMaster);

    EXPECT_THROW(keys.signUser(bob.keyObject(KeyUsage::selfSigning)), std::invalid_argument);
    EXPECT_THROW(keys.signUser(Json::object()), std::invalid_argument);
}

struct PublicKeyCase {
    const char* name;
    const char* keys;
    const char* expected;
};

class CrossSigningPublicKey : public ::testing::TestWithParam<PublicKeyCase> {};

TEST_P(CrossSigningPublicKey, IsTheOneKeyNamedAfterItself)
{
    const Json object{{"user_id", kAlice}, {"keys", Json::parse(GetParam().keys)}};
    EXPECT_EQ(crossSigningPublicKeyOf(object), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, CrossSigningPublicKey,
    ::testing::Values(PublicKeyCase{"OneKey", R"({"ed25519:abc": "abc"})", "abc"},
                      PublicKeyCase{"IdOfAnotherKey", R"({"ed25519:abd": "abc"})", ""},
                      PublicKeyCase{"OtherAlgorithm", R"({"curve25519:abc": "abc"})", ""},
                      PublicKeyCase{"TwoKeys", R"({"ed25519:abc": "abc", "ed25519:def": "def"})", ""},
                      PublicKeyCase{"NotAString", R"({"ed25519:1": 1})", ""},
                      PublicKeyCase{"EmptyKey", R"({"ed25519:": ""})", ""},
                      PublicKeyCase{"NoKeys", R"({})", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::platform::matrix::crypto
