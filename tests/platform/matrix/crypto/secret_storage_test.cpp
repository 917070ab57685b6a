#include "platform/matrix/crypto/secret_storage.h"

#include "platform/crypto/secure_random.h"
#include "platform/matrix/crypto/recovery_key.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "tests/platform/matrix/crypto/crypto_test_values.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;
using StorageKind = SecretStorageError::Kind;

constexpr const char* kSecretName = "m.cross_signing.master";

std::string bytesOf(const Json& object, const char* member)
{
    const auto bytes = decodeBase64(object.at(member).get<std::string>());
    EXPECT_TRUE(bytes.has_value()) << member;
    return bytes.value_or(std::string());
}

// The member with one bit of its decoded bytes flipped.
Json flipped(Json object, const char* member, std::size_t at = 0)
{
    std::string bytes = bytesOf(object, member);
    bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x01);
    object[member] = encodeUnpaddedBase64(bytes);
    return object;
}

StorageKind decryptionFailure(std::string_view key, std::string_view name, const Json& encrypted)
{
    try {
        const std::string plaintext = decryptSecret(key, name, encrypted);
        ADD_FAILURE() << "decrypted " << encrypted.dump();
    } catch (const SecretStorageError& error) {
        return error.kind();
    }
    return StorageKind::malformed;
}

// Computed with an independent implementation (Python's cryptography
// package: HKDF-SHA-256, AES-256-CTR, HMAC-SHA-256) from the steps in the
// Matrix protocol: key 00 01 .. 1f, IV 10 11 .. 1f (bit 63 already clear).
constexpr const char* kKnownIv = "EBESExQVFhcYGRobHB0eHw";
constexpr const char* kKnownPlaintext = "The quick brown fox jumps over the lazy dog";
const Json kKnownSecret = {
    {"iv", kKnownIv},
    {"ciphertext", "CPkcN+WuDIN6ZIj4NXhyKXo2ikpJp1yPBnU96gxy60CdZ2HUC4NT612beA"},
    {"mac", "U6BgVBXELdizeCyGt+n4Zb+Vy2OC7mfirJUIAhz2+Wg"},
};
const Json kKnownDescription = {
    {"algorithm", kSecretStorageAlgorithm},
    {"iv", kKnownIv},
    {"mac", "nrMWSgMXBpO1lS9nLEL08Saa+XuAn1pdQ0B7gSgsrQQ"},
};

TEST(SecretStorage, DecryptsAKnownSecret)
{
    EXPECT_EQ(decryptSecret(sequenceKey(), kSecretName, kKnownSecret), kKnownPlaintext);
}

TEST(SecretStorage, ReadsPaddedBase64)
{
    Json padded = kKnownSecret;
    padded["iv"] = std::string(kKnownIv) + "==";
    padded["ciphertext"] = padded["ciphertext"].get<std::string>() + "==";
    padded["mac"] = padded["mac"].get<std::string>() + "=";
    EXPECT_EQ(decryptSecret(sequenceKey(), kSecretName, padded), kKnownPlaintext);
}

TEST(SecretStorage, RoundTripsSecrets)
{
    const std::string key = sequenceKey();
    for (const std::string& secret : {std::string(), std::string("s"), std::string("with\0zero", 9),
                                      std::string(10000, 'x'), std::string(kKnownPlaintext)}) {
        const Json encrypted = encryptSecret(key, kSecretName, secret);
        EXPECT_EQ(decryptSecret(key, kSecretName, encrypted), secret);
    }
}

TEST(SecretStorage, WritesIvCiphertextAndMacInUnpaddedBase64)
{
    const Json encrypted = encryptSecret(sequenceKey(), kSecretName, "eleven byte");
    ASSERT_EQ(encrypted.size(), 3u);
    for (const char* member : {"iv", "ciphertext", "mac"})
        EXPECT_EQ(encrypted.at(member).get<std::string>().find('='), std::string::npos) << member;
    EXPECT_EQ(bytesOf(encrypted, "iv").size(), 16u);
    EXPECT_EQ(bytesOf(encrypted, "ciphertext").size(), 11u);
    EXPECT_EQ(bytesOf(encrypted, "mac").size(), 32u);
}

TEST(SecretStorage, TakesAFreshIvWithBit63ClearEachTime)
{
    std::set<std::string> ivs;
    for (int i = 0; i < 64; ++i) {
        const std::string iv = bytesOf(encryptSecret(sequenceKey(), kSecretName, "secret"), "iv");
        ASSERT_EQ(iv.size(), 16u);
        EXPECT_EQ(static_cast<unsigned char>(iv[8]) & 0x80, 0) << i;
        ivs.insert(iv);
    }
    EXPECT_EQ(ivs.size(), 64u);
}

TEST(SecretStorage, RefusesTheWrongKey)
{
    const Json encrypted = encryptSecret(sequenceKey(), kSecretName, "secret");
    EXPECT_EQ(decryptionFailure(std::string(32, 'k'), kSecretName, encrypted), StorageKind::badMac);
    EXPECT_EQ(decryptionFailure(std::string(32, '\0'), kSecretName, kKnownSecret), StorageKind::badMac);
}

TEST(SecretStorage, RefusesTheWrongName)
{
    EXPECT_EQ(decryptionFailure(sequenceKey(), "m.cross_signing.self_signing", kKnownSecret), StorageKind::badMac);
    EXPECT_EQ(decryptionFailure(sequenceKey(), "", kKnownSecret), StorageKind::badMac);
}

TEST(SecretStorage, RefusesAlteredCiphertextOrMac)
{
    const std::string key = sequenceKey();
    const Json encrypted = encryptSecret(key, kSecretName, "a secret of some length");
    for (std::size_t at : {0u, 10u, 22u})
        EXPECT_EQ(decryptionFailure(key, kSecretName, flipped(encrypted, "ciphertext", at)), StorageKind::badMac) << at;
    for (std::size_t at : {0u, 31u})
        EXPECT_EQ(decryptionFailure(key, kSecretName, flipped(encrypted, "mac", at)), StorageKind::badMac) << at;

    Json truncated = encrypted;
    const std::string ciphertext = bytesOf(encrypted, "ciphertext");
    truncated["ciphertext"] = encodeUnpaddedBase64(ciphertext.substr(0, ciphertext.size() - 1));
    EXPECT_EQ(decryptionFailure(key, kSecretName, truncated), StorageKind::badMac);

    Json swapped = encrypted;
    swapped["mac"] = encryptSecret(key, kSecretName, "a secret of some length")["mac"];
    EXPECT_EQ(decryptionFailure(key, kSecretName, swapped), StorageKind::badMac);
}

// The algorithm's MAC covers the ciphertext only, so an altered IV is not
// caught: it decrypts to noise rather than to the secret. Pinned here so the
// behaviour is known, not mistaken for a check this code forgot.
TEST(SecretStorage, AlteredIvIsNotCoveredByTheMac)
{
    EXPECT_NE(decryptSecret(sequenceKey(), kSecretName, flipped(kKnownSecret, "iv", 15)), kKnownPlaintext);
}

TEST(SecretStorage, RefusesMalformedData)
{
    const std::string key = sequenceKey();
    Json noIv = kKnownSecret;
    noIv.erase("iv");
    Json noCiphertext = kKnownSecret;
    noCiphertext.erase("ciphertext");
    Json noMac = kKnownSecret;
    noMac.erase("mac");
    Json shortIv = kKnownSecret;
    shortIv["iv"] = encodeUnpaddedBase64(std::string(15, '\x10'));
    Json shortMac = kKnownSecret;
    shortMac["mac"] = encodeUnpaddedBase64(bytesOf(kKnownSecret, "mac").substr(0, 31));
    Json notBase64 = kKnownSecret;
    notBase64["ciphertext"] = "not base64!";
    Json numericMac = kKnownSecret;
    numericMac["mac"] = 5;
    for (const Json& encrypted :
         {noIv, noCiphertext, noMac, shortIv, shortMac, notBase64, numericMac, Json::array(), Json("text")})
        EXPECT_EQ(decryptionFailure(key, kSecretName, encrypted), StorageKind::malformed) << encrypted.dump();
}

TEST(SecretStorage, ErrorsDoNotQuoteTheSecret)
{
    const Json encrypted = encryptSecret(sequenceKey(), kSecretName, "hunter2hunter2");
    try {
        decryptSecret(std::string(32, 'k'), kSecretName, encrypted);
        FAIL();
    } catch (const SecretStorageError& error) {
        EXPECT_EQ(std::string(error.what()).find("hunter2"), std::string::npos);
        EXPECT_EQ(std::string(error.what()).find(encrypted["ciphertext"].get<std::string>()), std::string::npos);
    }
}

TEST(SecretStorage, RefusesAnEmptyKey)
{
    EXPECT_THROW(encryptSecret("", kSecretName, "secret"), std::invalid_argument);
    EXPECT_THROW(decryptSecret("", kSecretName, kKnownSecret), std::invalid_argument);
    EXPECT_THROW(makeKeyDescription(""), std::invalid_argument);
    EXPECT_THROW(checkKeyAgainstDescription("", kKnownDescription), std::invalid_argument);
}

TEST(KeyDescription, ChecksAKnownDescription)
{
    EXPECT_EQ(checkKeyAgainstDescription(sequenceKey(), kKnownDescription), KeyCheck::matches);
    EXPECT_EQ(checkKeyAgainstDescription(std::string(32, '\0'), kKnownDescription), KeyCheck::mismatch);
}

// Descriptions another client published in its test data, in padded base64;
// checked against the independent implementation too.
TEST(KeyDescription, ChecksARecoveryKeyAgainstAnotherClientsDescription)
{
    const Json description = {
        {"algorithm", kSecretStorageAlgorithm},
        {"iv", "xv5b6/p3ExEw++wTyfSHEg=="},
        {"mac", "ujBBbXahnTAMkmPUX2/0+VTfUh63pGyVRuBcDMgmJC8="},
    };
    const std::string key = decodeRecoveryKey("EsTj 3yST y93F SLpB jJsz eAXc 2XzA ygD3 w69H fGaN TKBj jXEd");
    EXPECT_EQ(checkKeyAgainstDescription(key, description), KeyCheck::matches);
    EXPECT_EQ(checkKeyAgainstDescription(sequenceKey(), description), KeyCheck::mismatch);
}

TEST(KeyDescription, ChecksAPassphraseAgainstAnotherClientsDescription)
{
    const Json description = Json::parse(R"({
        "algorithm": "m.secret_storage.v1.aes-hmac-sha2",
        "iv": "gH2iNpiETFhApvW6/FFEJQ",
        "mac": "9Lw12m5SKDipNghdQXKjgpfdj1/K7HFI2brO+UWAGoM",
        "passphrase": {"algorithm": "m.pbkdf2", "salt": "IuLnH7S85YtZmkkBJKwNUKxWF42g9O1H", "iterations": 10}
    })");
    const Pbkdf2Parameters parameters = pbkdf2ParametersFrom(description.at("passphrase"));
    EXPECT_EQ(checkKeyAgainstDescription(derivePassphraseKey("It's a secret to everybody", parameters), description),
              KeyCheck::matches);
    EXPECT_EQ(checkKeyAgainstDescription(derivePassphraseKey("It's a secret to nobody", parameters), description),
              KeyCheck::mismatch);
}

TEST(KeyDescription, MakesADescriptionThatChecksItsKeyOnly)
{
    const std::string key = sequenceKey();
    const Json description = makeKeyDescription(key);
    ASSERT_EQ(description.size(), 3u);
    EXPECT_EQ(description.at("algorithm"), kSecretStorageAlgorithm);
    EXPECT_EQ(bytesOf(description, "iv").size(), 16u);
    EXPECT_EQ(static_cast<unsigned char>(bytesOf(description, "iv")[8]) & 0x80, 0);
    EXPECT_EQ(bytesOf(description, "mac").size(), 32u);
    EXPECT_EQ(description.at("mac").get<std::string>().find('='), std::string::npos);
    EXPECT_EQ(checkKeyAgainstDescription(key, description), KeyCheck::matches);
    EXPECT_EQ(checkKeyAgainstDescription(std::string(32, 'k'), description), KeyCheck::mismatch);
    EXPECT_NE(makeKeyDescription(key).at("iv"), description.at("iv"));
}

TEST(KeyDescription, CarriesThePassphraseParameters)
{
    const Pbkdf2Parameters parameters{"salt-of-the-earth", 10, 256};
    const std::string key = derivePassphraseKey("correct horse", parameters);
    const Json description = makeKeyDescription(key, parameters);
    EXPECT_EQ(description.at("passphrase"), toJson(parameters));
    EXPECT_EQ(pbkdf2ParametersFrom(description.at("passphrase")), parameters);
    EXPECT_EQ(checkKeyAgainstDescription(key, description), KeyCheck::matches);
    EXPECT_THROW(makeKeyDescription(key, Pbkdf2Parameters{"salt", 0, 256}), PassphraseParametersError);
    EXPECT_THROW(makeKeyDescription(key, Pbkdf2Parameters{"salt", 10, 100}), PassphraseParametersError);
}

TEST(KeyDescription, RefusesDamagedOrForeignDescriptions)
{
    const std::string key = sequenceKey();
    Json otherAlgorithm = kKnownDescription;
    otherAlgorithm["algorithm"] = "m.secret_storage.v1.curve25519-aes-sha2";
    Json noAlgorithm = kKnownDescription;
    noAlgorithm.erase("algorithm");
    Json onlyIv = kKnownDescription;
    onlyIv.erase("mac");
    Json onlyMac = kKnownDescription;
    onlyMac.erase("iv");
    Json macNotBase64 = kKnownDescription;
    macNotBase64["mac"] = "mac+of+encrypted+zeros!";
    Json shortIv = kKnownDescription;
    shortIv["iv"] = encodeUnpaddedBase64(std::string(8, '\0'));
    // The protocol's illustration: well-formed base64, but of nothing real.
    Json placeholder = kKnownDescription;
    placeholder["iv"] = "random+data";
    placeholder["mac"] = "mac+of+encrypted+zeros";
    for (const Json& description : {flipped(kKnownDescription, "mac", 0), flipped(kKnownDescription, "iv", 0),
                                    otherAlgorithm, noAlgorithm, onlyIv, onlyMac, macNotBase64, shortIv, placeholder,
                                    Json::array(), Json()})
        EXPECT_EQ(checkKeyAgainstDescription(key, description), KeyCheck::mismatch) << description.dump();
}

// No typed key may pass for right where nothing can check it.
TEST(KeyDescription, CallsAnyKeyUnverifiableForADescriptionWithoutCheck)
{
    for (const Json& description : {Json{{"algorithm", kSecretStorageAlgorithm}},
                                    Json{{"algorithm", kSecretStorageAlgorithm}, {"iv", nullptr}, {"mac", nullptr}}}) {
        EXPECT_EQ(checkKeyAgainstDescription(sequenceKey(), description), KeyCheck::unverifiable) << description.dump();
        EXPECT_EQ(checkKeyAgainstDescription(std::string(32, 'k'), description), KeyCheck::unverifiable);
    }
}

// As another client writes it: a 32-byte random iv whose first 16 bytes made the mac.
TEST(KeyDescription, ChecksAKeyByTheFirstSixteenBytesOfALongerIv)
{
    const std::string key = sequenceKey();
    Json description = makeKeyDescription(key);
    const std::string iv = bytesOf(description, "iv");
    const QByteArray tail = platform::crypto::randomBytes(16);
    description["iv"] = encodeUnpaddedBase64(iv + std::string(tail.constData(), std::size_t(tail.size())));
    ASSERT_EQ(bytesOf(description, "iv").size(), 32u);

    EXPECT_EQ(checkKeyAgainstDescription(key, description), KeyCheck::matches);
    EXPECT_EQ(checkKeyAgainstDescription(std::string(32, 'k'), description), KeyCheck::mismatch);
    Json shortened = description;
    shortened["iv"] = encodeUnpaddedBase64(iv.substr(0, 15));
    EXPECT_EQ(checkKeyAgainstDescription(key, shortened), KeyCheck::mismatch);
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
