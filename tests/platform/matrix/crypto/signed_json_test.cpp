#include "platform/matrix/crypto/signed_json.h"

#include "platform/matrix/crypto/olm_account.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

struct CanonicalCase {
    const char* name;
    const char* input;
    const char* canonical;
};

class CanonicalJson : public ::testing::TestWithParam<CanonicalCase> {};

TEST_P(CanonicalJson, MatchesReferenceEncoding)
{
    EXPECT_EQ(canonicalJson(Json::parse(GetParam().input)), GetParam().canonical);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, CanonicalJson,
    ::testing::Values(
        CanonicalCase{"Empty", "{}", "{}"},
        CanonicalCase{"Numbers", R"({"one": 1, "two": "Two"})", R"({"one":1,"two":"Two"})"},
        CanonicalCase{"SortsKeys", R"({"b": "2", "a": "1"})", R"({"a":"1","b":"2"})"},
        CanonicalCase{"SortsCompactInput", R"({"b":"2","a":"1"})", R"({"a":"1","b":"2"})"},
        CanonicalCase{"NestedObjects", R"({"auth": {"success": true, "mxid": "@john.doe:example.com",
                        "profile": {"display_name": "John Doe", "three_pids": [
                          {"medium": "email", "address": "john.doe@example.org"},
                          {"medium": "msisdn", "address": "123456789"}]}}})",
                      R"({"auth":{"mxid":"@john.doe:example.com","profile":{"display_name":"John Doe",)"
                      R"("three_pids":[{"address":"john.doe@example.org","medium":"email"},)"
                      R"({"address":"123456789","medium":"msisdn"}]},"success":true}})"},
        CanonicalCase{"UnicodeStaysRaw", R"({"a": "日本語"})", R"({"a":"日本語"})"},
        CanonicalCase{"UnicodeKeys", R"({"本": 2, "日": 1})", R"({"日":1,"本":2})"},
        CanonicalCase{"EscapedUnicodeIsWrittenRaw", R"({"a": "\u65E5"})", R"({"a":"日"})"},
        CanonicalCase{"Null", R"({"a": null})", R"({"a":null})"},
        CanonicalCase{"IntegralNumbers", R"({"a": -0, "b": 1e10})", R"({"a":0,"b":10000000000})"},
        CanonicalCase{"ControlCharacters", R"({"a": "\u0000\u001F\n\t\"\\"})", R"({"a":"\u0000\u001f\n\t\"\\"})"},
        // Sorted by code point, not by UTF-16 unit: U+FF21 before U+1F600.
        CanonicalCase{"CodePointOrder", R"({"😀": 1, "Ａ": 2, "z": 3})", R"({"z":3,"Ａ":2,"😀":1})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanonicalJsonNumbers, RejectsWhatIsNoSafeInteger)
{
    for (const char* input : {R"({"a": 1.5})", R"({"a": 9007199254740992})", R"({"a": -9007199254740992})"})
        EXPECT_THROW(canonicalJson(Json::parse(input)), std::invalid_argument) << input;
    EXPECT_EQ(canonicalJson(Json::parse(R"([9007199254740991, -9007199254740991])")),
              "[9007199254740991,-9007199254740991]");
}

class SignedJsonTest : public ::testing::Test {
protected:
    OlmAccountHolder account = OlmAccountHolder::create();
    std::string publicKey = account.identityKeys().ed25519;
    Json deviceKeys = Json::parse(R"({"user_id": "@alice:example.org", "device_id": "DEV",
                                      "unsigned": {"device_display_name": "laptop"},
                                      "keys": {"curve25519:DEV": "abc"}})");
};

TEST_F(SignedJsonTest, SignatureCoversAllButSignaturesAndUnsigned)
{
    signJson(deviceKeys, account, "@alice:example.org", "DEV");

    const std::string signature = deviceKeys["signatures"]["@alice:example.org"]["ed25519:DEV"];
    Json bare = deviceKeys;
    bare.erase("signatures");
    bare.erase("unsigned");
    EXPECT_TRUE(verifyEd25519(publicKey, canonicalJson(bare), signature));
    EXPECT_TRUE(hasValidSignature(deviceKeys, "@alice:example.org", "DEV", publicKey));

    deviceKeys["unsigned"]["device_display_name"] = "renamed";
    EXPECT_TRUE(hasValidSignature(deviceKeys, "@alice:example.org", "DEV", publicKey));
}

TEST_F(SignedJsonTest, TamperedOrMisattributedObjectsFail)
{
    signJson(deviceKeys, account, "@alice:example.org", "DEV");
    const std::string otherKey = OlmAccountHolder::create().identityKeys().ed25519;

    Json tampered = deviceKeys;
    tampered["keys"]["curve25519:DEV"] = "abd";
    EXPECT_FALSE(hasValidSignature(tampered, "@alice:example.org", "DEV", publicKey));
    EXPECT_FALSE(hasValidSignature(deviceKeys, "@alice:example.org", "DEV", otherKey));
    EXPECT_FALSE(hasValidSignature(deviceKeys, "@bob:example.org", "DEV", publicKey));
    EXPECT_FALSE(hasValidSignature(deviceKeys, "@alice:example.org", "OTHER", publicKey));

    Json unsignedKeys = deviceKeys;
    unsignedKeys.erase("signatures");
    EXPECT_FALSE(hasValidSignature(unsignedKeys, "@alice:example.org", "DEV", publicKey));
    EXPECT_FALSE(hasValidSignature(Json::array(), "@alice:example.org", "DEV", publicKey));
}

TEST_F(SignedJsonTest, VerifyIsFalseForAnyBadInput)
{
    const std::string signature = account.sign("message");
    EXPECT_TRUE(verifyEd25519(publicKey, "message", signature));
    EXPECT_FALSE(verifyEd25519(publicKey, "messagf", signature));
    EXPECT_FALSE(verifyEd25519(publicKey, "message", "not base64!"));
    EXPECT_FALSE(verifyEd25519("short", "message", signature));
    EXPECT_FALSE(verifyEd25519(publicKey, "message", ""));
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
