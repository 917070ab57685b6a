#include "platform/matrix/crypto/backup_cipher.h"

#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/olm_error.h"
#include "platform/matrix/crypto/pk_holders.h"
#include "platform/matrix/crypto/signed_json.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

// RFC 7748, section 6.1: Alice's curve25519 key pair.
const std::string kFixedPrivateKey = "\x77\x07\x6d\x0a\x73\x18\xa5\x7d\x3c\x16\xc1\x72\x51\xb2\x66\x45"
                                     "\xdf\x4c\x2f\x87\xeb\xc0\x99\x2a\xb1\x77\xfb\xa5\x1d\xb9\x2c\x2a";
const std::string kFixedPublicKey = "hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmo";

void expectBadMessage(const std::function<void()>& step)
{
    try {
        step();
        ADD_FAILURE() << "accepted";
    } catch (const OlmError& error) {
        EXPECT_EQ(error.kind(), OlmError::Kind::badMessage);
        EXPECT_EQ(error.recovery(), OlmError::Recovery::requestKeys);
    }
}

TEST(BackupKey, FixedPrivateBytesGiveTheirPublicKey)
{
    const PkDecryptionHolder first = PkDecryptionHolder::fromPrivateKey(kFixedPrivateKey);
    const PkDecryptionHolder second = PkDecryptionHolder::fromPrivateKey(kFixedPrivateKey);

    EXPECT_EQ(first.publicKey(), kFixedPublicKey);
    EXPECT_EQ(second.publicKey(), first.publicKey());
    EXPECT_EQ(first.privateKey(), kFixedPrivateKey);
}

TEST(BackupKey, GeneratedKeyRebuildsFromItsPrivateBytes)
{
    const PkDecryptionHolder generated = PkDecryptionHolder::generate();
    const std::string privateKey = generated.privateKey();

    EXPECT_EQ(privateKey.size(), PkDecryptionHolder::privateKeyLength());
    EXPECT_EQ(PkDecryptionHolder::fromPrivateKey(privateKey).publicKey(), generated.publicKey());
    EXPECT_NE(PkDecryptionHolder::generate().publicKey(), generated.publicKey());
}

TEST(BackupKey, RefusesPrivateKeysOfAnotherLength)
{
    for (const std::string& key : {std::string(), kFixedPrivateKey.substr(1), kFixedPrivateKey + '\0'})
        EXPECT_THROW(PkDecryptionHolder::fromPrivateKey(key), std::invalid_argument) << key.size();
}

class BackupSessionDataTest : public ::testing::Test {
protected:
    PkDecryptionHolder backupKey = PkDecryptionHolder::generate();
    Json roomKey = Json::parse(R"({"algorithm": "m.megolm.v1.aes-sha2",
        "forwarding_curve25519_key_chain": ["hPQNcabIABgGnx3/ACv/jmMmiQHoeFfuLB17tzWp6Hw"],
        "sender_key": "RF3s+E7RkTQTGF2d8Deol0FkQvgII2aJDf3/Jp5mxVU",
        "sender_claimed_keys": {"ed25519": "aj40p+aw64yPIdsxoog8jhPu9i7l7NcFRecuOQblE3Y"},
        "session_key": "AgAAAADxKHa9uFxcXzwYoNueL5Xqi69IkD4sni8Llf"})");
    Json sessionData = encryptBackupSessionData(backupKey.publicKey(), roomKey);
};

TEST_F(BackupSessionDataTest, DecryptsToTheRoomKey)
{
    for (const char* member : {"ciphertext", "mac", "ephemeral"})
        EXPECT_TRUE(sessionData.at(member).is_string()) << member;
    EXPECT_EQ(decryptBackupSessionData(backupKey, sessionData), roomKey);

    const Json again = encryptBackupSessionData(backupKey.publicKey(), roomKey);
    EXPECT_NE(again.at("ephemeral"), sessionData.at("ephemeral"));
    EXPECT_EQ(decryptBackupSessionData(backupKey, again), roomKey);
}

TEST_F(BackupSessionDataTest, AnotherPrivateKeyIsRefused)
{
    const PkDecryptionHolder otherKey = PkDecryptionHolder::generate();
    expectBadMessage([&] { decryptBackupSessionData(otherKey, sessionData); });
}

// One base64 character changed, so the data still decodes.
std::string altered(std::string text, std::size_t index)
{
    text.at(index) = text.at(index) == 'A' ? 'B' : 'A';
    return text;
}

struct Tampering {
    const char* name;
    std::function<void(Json&)> apply;
};

class TamperedSessionData : public BackupSessionDataTest, public ::testing::WithParamInterface<Tampering> {};

TEST_P(TamperedSessionData, IsRefused)
{
    GetParam().apply(sessionData);
    expectBadMessage([&] { decryptBackupSessionData(backupKey, sessionData); });
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TamperedSessionData,
    ::testing::Values(
        Tampering{"Ciphertext",
                  [](Json& data) { data["ciphertext"] = altered(data["ciphertext"], data["ciphertext"].size() / 2); }},
        Tampering{"Mac", [](Json& data) { data["mac"] = altered(data["mac"], 0); }},
        Tampering{"Ephemeral", [](Json& data) { data["ephemeral"] = altered(data["ephemeral"], 5); }},
        Tampering{"CiphertextOfNoBase64Length", [](Json& data) { data["ciphertext"] = "AAAAA"; }},
        Tampering{"CiphertextOfPartBlock", [](Json& data) { data["ciphertext"] = "AAAA"; }},
        Tampering{"EmptyCiphertext", [](Json& data) { data["ciphertext"] = ""; }},
        Tampering{"MissingMac", [](Json& data) { data.erase("mac"); }},
        Tampering{"MacOfWrongType", [](Json& data) { data["mac"] = 7; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupSessionDataTest, PlaintextThatIsNoObjectIsRefused)
{
    for (const char* plaintext : {"not json", "[1]", ""}) {
        const PkMessage message = PkEncryptionHolder(backupKey.publicKey()).encrypt(plaintext);
        const Json data = {{"ciphertext", message.ciphertext}, {"mac", message.mac}, {"ephemeral", message.ephemeral}};
        expectBadMessage([&] { decryptBackupSessionData(backupKey, data); });
    }
}

class BackupAuthDataTest : public ::testing::Test {
protected:
    OlmAccountHolder account = OlmAccountHolder::create();
    std::string deviceKey = account.identityKeys().ed25519;
    PkDecryptionHolder backupKey = PkDecryptionHolder::generate();
    Json authData = makeBackupAuthData(backupKey.publicKey(), account, "@alice:example.org", "DEV");
};

TEST_F(BackupAuthDataTest, SignedByTheDeviceVerifies)
{
    EXPECT_EQ(authData.at("public_key"), backupKey.publicKey());
    EXPECT_TRUE(backupAuthDataHasValidSignature(authData, "@alice:example.org", "DEV", deviceKey));
}

TEST_F(BackupAuthDataTest, TamperedOrMisattributedDoesNotVerify)
{
    Json tampered = authData;
    tampered["public_key"] = PkDecryptionHolder::generate().publicKey();
    EXPECT_FALSE(backupAuthDataHasValidSignature(tampered, "@alice:example.org", "DEV", deviceKey));

    const std::string otherDeviceKey = OlmAccountHolder::create().identityKeys().ed25519;
    EXPECT_FALSE(backupAuthDataHasValidSignature(authData, "@alice:example.org", "DEV", otherDeviceKey));
    EXPECT_FALSE(backupAuthDataHasValidSignature(authData, "@alice:example.org", "OTHER", deviceKey));
}

TEST_F(BackupAuthDataTest, SignedDataWithoutPublicKeyDoesNotVerify)
{
    Json noKey = {{"other", "value"}};
    signJson(noKey, account, "@alice:example.org", "DEV");
    ASSERT_TRUE(hasValidSignature(noKey, "@alice:example.org", "DEV", deviceKey));
    EXPECT_FALSE(backupAuthDataHasValidSignature(noKey, "@alice:example.org", "DEV", deviceKey));
}

TEST_F(BackupAuthDataTest, PrivateKeyMatchesOnlyItsPublicKey)
{
    EXPECT_TRUE(backupKeyMatchesAuthData(backupKey, authData));
    EXPECT_TRUE(backupKeyMatchesAuthData(PkDecryptionHolder::fromPrivateKey(backupKey.privateKey()), authData));
    EXPECT_FALSE(backupKeyMatchesAuthData(PkDecryptionHolder::generate(), authData));
    EXPECT_FALSE(backupKeyMatchesAuthData(backupKey, Json::object()));
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
