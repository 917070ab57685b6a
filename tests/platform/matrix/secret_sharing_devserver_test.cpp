/*
 * Checks, with two logged-in devices of one user on a test homeserver, that a verified device
 * hands over a cross-signing secret, that a signature makes a device trusted, and that replaced
 * cross-signing keys raise an identity change. The first device acts as the holder of the keys and
 * uploads them, while the second learns of them through its syncs. Both devices have to be logged
 * in and know each other before keys or trust are touched. A listener for a signal is set up
 * before the action that causes it and awaited only afterwards.
 */
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/security_bootstrap_cross_signing.h"
#include "platform/matrix/crypto/cross_signing_trust.h"
#include "platform/matrix/crypto/signed_json.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/sync_changes.h"
#include "devserver_client.h"
#include "test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using crypto::CrossSigningKeys;
using crypto::KeyUsage;
using tessaly::testing::awaitTask;

constexpr const char* kSecretsPassword = "secrets-pw-123456";

// A logged-in device of the one test user, syncing on its own.
class OwnDevice {
public:
    // The client is built on dir_, so dir_ must stay declared before client_: members are
    // initialised in that order and destroyed in reverse, which closes the client before its
    // directory is removed.
    OwnDevice(const QUrl& server, const std::string& user)
        : client_(tessaly::testing::loggedInClient(server, dir_, user, kSecretsPassword, "secret sharing test"))
    {
    }

    MatrixClient& client() { return *client_; }
    ClientEncryption& encryption() { return *client_->encryption(); }
    crypto::CryptoMachine& machine() { return encryption().machine(); }

    // Waits through syncs until keys/query has told this device of the other one.
    bool knows(const std::string& deviceId)
    {
        // The condition is tried again as syncs complete, so no fixed delay is needed.
        return tessaly::testing::waitUntil(client_.get(), &MatrixClient::synced,
                                           [&] { return find(deviceId).has_value(); });
    }

    std::optional<crypto::StoredDevice> find(const std::string& deviceId)
    {
        // Looks only among the devices of the logged-in user; an id belonging to somebody else
        // gives nullopt.
        for (crypto::StoredDevice& device : machine().devices(machine().userId()))
            if (device.deviceId == deviceId)
                return std::move(device);
        return std::nullopt;
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<MatrixClient> client_;
};

class SecretSharingDevserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        ASSERT_TRUE(tessaly::testing::registerDevserverAccount(server_.url(), user_, kSecretsPassword));
    }

    tessaly::testing::TestHomeserver server_;
    const std::string user_ = tessaly::testing::uniqueLocalpart("secrets-user");
};

TEST_F(SecretSharingDevserverTest, VerifiedDevicesShareASecretAndASignatureCrossSignsTheOther)
{
    OwnDevice first(server_.url(), user_);
    OwnDevice second(server_.url(), user_);
    const std::string firstId = first.machine().deviceId();
    const std::string secondId = second.machine().deviceId();
    const std::string userId = first.machine().userId();
    // Needed in both directions, because each device is about to mark the other as verified and
    // can do so only for a device it has stored.
    ASSERT_TRUE(first.knows(secondId));
    ASSERT_TRUE(second.knows(firstId));

    const CrossSigningKeys keys = CrossSigningKeys::generate(userId);
    // No authentication is passed, as the account has no cross-signing keys yet. Replacing
    // existing keys takes the password, as the identity change test shows.
    awaitTask(first.client().api()->uploadCrossSigningKeys(crossSigningUploadBody(keys), std::nullopt));
    // Uploading publishes only the public halves; this gives the first device the private keys,
    // which it needs both to answer the request and to sign.
    first.machine().setOwnCrossSigningKeys(keys);
    awaitTask(first.encryption().sendOutgoingRequests());
    // Trust is set on both sides: the holder must trust the device that asks, and the asker the
    // device that answers.
    first.machine().setDeviceVerified(userId, secondId, true);
    second.machine().setDeviceVerified(userId, firstId, true);

    // Must come before the request, or an answer that arrives early would go unheard.
    auto received =
        tessaly::testing::nextValue<crypto::ReceivedSecret>(&second.encryption(), &ClientEncryption::secretReceived);
    const std::string requestId = second.encryption().requestSecret(crypto::kSelfSigningKeySecretName);
    const std::optional<crypto::ReceivedSecret> secret = awaitTask(std::move(received));
    ASSERT_TRUE(secret);
    EXPECT_EQ(secret->requestId, requestId);
    EXPECT_EQ(secret->name, crypto::kSelfSigningKeySecretName);
    EXPECT_EQ(secret->secret, crypto::exportSeed(keys.key(KeyUsage::selfSigning)));
    // The reply must come from the device that holds the keys, which is the only other one in this
    // account.
    EXPECT_EQ(secret->deviceId, firstId);

    // Trust from here on comes from the signature, not from the local mark.
    first.machine().setDeviceVerified(userId, secondId, false);
    // Signing only queues the signature; it reaches the server with the outgoing requests sent
    // next.
    ASSERT_TRUE(first.machine().signOwnDevice(secondId));
    awaitTask(first.encryption().sendOutgoingRequests());

    const std::string selfSigningKey = keys.key(KeyUsage::selfSigning).publicKey();
    // An empty device list asks for all devices of the user. Reading back from the server shows
    // that the signature was really published and not just stored locally.
    const Json query = awaitTask(first.client().api()->queryKeys({{"device_keys", {{userId, Json::array()}}}}));
    // The key is passed twice because a cross-signing key is identified by its own public key.
    EXPECT_TRUE(crypto::hasValidSignature(query.at("device_keys").at(userId).at(secondId), userId, selfSigningKey,
                                          selfSigningKey));
    const std::optional<crypto::StoredDevice> signedDevice = first.find(secondId);
    ASSERT_TRUE(signedDevice);
    // The identity is put together from the stored keys. Only the master and self-signing keys
    // bear on a device of our own, so a key with another usage is passed over.
    crypto::CrossSigningIdentity own;
    for (const crypto::StoredCrossSigningKey& key : first.encryption().cryptoStore().crossSigningKeys(userId)) {
        if (crypto::hasUsage(key.key, KeyUsage::master))
            own.master = key;
        else if (crypto::hasUsage(key.key, KeyUsage::selfSigning))
            own.selfSigning = key;
    }
    // The device's owner and the user judging it are the same here, hence the same identity for
    // both arguments.
    EXPECT_EQ(crypto::trustStateOf(*signedDevice, own, own), crypto::TrustState::crossSignedByVerifiedIdentity);
}

TEST_F(SecretSharingDevserverTest, NewCrossSigningKeysFromAnotherDeviceRaiseIdentityChangedOnceVerified)
{
    OwnDevice first(server_.url(), user_);
    OwnDevice second(server_.url(), user_);
    const std::string userId = first.machine().userId();
    ASSERT_TRUE(second.knows(first.machine().deviceId()));

    const CrossSigningKeys verified = CrossSigningKeys::generate(userId);
    awaitTask(first.client().api()->uploadCrossSigningKeys(crossSigningUploadBody(verified), std::nullopt));
    const std::string verifiedMaster = verified.key(KeyUsage::master).publicKey();
    // The second device took no part in the upload, so it has to learn the master key by syncing
    // before it can mark it verified.
    ASSERT_TRUE(tessaly::testing::waitUntil(&second.client(), &MatrixClient::synced,
                                            [&] { return second.machine().masterKey(userId).has_value(); }));
    // A change counts only against an identity that was verified, so this mark is what makes the
    // later replacement raise the signal.
    ASSERT_TRUE(second.machine().setMasterKeyVerified(userId, verifiedMaster));

    auto changed = tessaly::testing::nextValue<std::string>(&second.encryption(), &ClientEncryption::identityChanged);
    const CrossSigningKeys replaced = CrossSigningKeys::generate(userId);
    const Json password = {{"type", "m.login.password"},
                           {"identifier", {{"type", "m.id.user"}, {"user", userId}}},
                           {"password", kSecretsPassword}};
    awaitTask(first.client().api()->uploadCrossSigningKeys(crossSigningUploadBody(replaced), password));
    // Compared as an optional, so a signal that never came fails the check instead of being
    // dereferenced.
    EXPECT_EQ(awaitTask(std::move(changed)), std::optional(userId));
    EXPECT_TRUE(second.machine().identityChanged(userId));
    // The mark belonged to the old master key and must not pass to its replacement.
    EXPECT_FALSE(second.machine().masterKey(userId)->verified);

    // Our own new identity is not taken by acknowledging it.
    second.encryption().acknowledgeIdentityChange(userId);
    EXPECT_TRUE(second.machine().identityChanged(userId));
    EXPECT_FALSE(second.machine().masterKey(userId)->verified);
}

} // namespace
} // namespace tessaly::platform::matrix
