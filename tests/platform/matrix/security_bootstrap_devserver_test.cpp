/*
 * Runs the set-up, replacement and restoring of an account's secret storage, cross-signing keys
 * and key backup against a test homeserver. A scripted handler answers the bootstrap's questions
 * and records the steps it went through, so tests can check both the path and the outcome. Most
 * tests start from bootstrappedDevice and compare accountKeys from before and after, which shows
 * whether a run replaced the keys or left them alone. Where existing cross-signing keys are
 * replaced, something must be listening for the server's authentication request before the run
 * starts.
 */
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/security_bootstrap_cross_signing.h"
#include "platform/matrix/security_bootstrap_restore.h"
#include "tests/support/await_task.h"
#include "devserver_client.h"
#include "security_bootstrap_test_device.h"
#include "test_homeserver.h"

#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using tessaly::testing::awaitTask;
using Answers = ScriptedBootstrapHandler::Answers;
using KeyKind = SecretStorageKeyError::Kind;
using Step = BootstrapState;

constexpr const char* kBootstrapPassword = "bootstrap-pw-123456";

// The state of the account's keys on the server, to compare before and after.
struct AccountKeys {
    std::optional<std::string> defaultKeyId;
    std::string master;
    std::string backupVersion;
    bool operator==(const AccountKeys&) const = default;
};

class SecurityBootstrapDevserverTest : public ::testing::Test {
protected:
    void SetUp() override { registerAccount(server_, user_); }

    // Takes the server as an argument because one test runs a differently configured server
    // instead of the fixture's.
    static void registerAccount(const tessaly::testing::TestHomeserver& server, const std::string& user)
    {
        ASSERT_FALSE(server.url().isEmpty()) << server.error().toStdString();
        ASSERT_TRUE(tessaly::testing::registerDevserverAccount(server.url(), user, kBootstrapPassword));
    }

    // Each call is a new login of the same user, so a second device starts without the secrets of
    // the first.
    std::unique_ptr<BootstrapTestDevice> newDevice()
    {
        return std::make_unique<BootstrapTestDevice>(server_.url(), user_, kBootstrapPassword);
    }

    // Gives the recovery key when the run made a new storage key, and nullopt when the existing
    // one was kept. Failures are not caught here: what the run throws reaches the test, after the
    // handler has recorded the error step.
    static std::optional<std::string> bootstrap(BootstrapTestDevice& device, ScriptedBootstrapHandler& handler)
    {
        SecurityBootstrap run(device.client());
        return awaitTask(run.run(handler));
    }

    static std::string userIdOf(BootstrapTestDevice& device) { return *device.client().userId(); }

    // Used only after a bootstrap, when the account has a default key, a master key and a backup
    // to read.
    static AccountKeys accountKeys(BootstrapTestDevice& device)
    {
        AccountKeys keys;
        keys.defaultKeyId = awaitTask(device.client().secretStorage().defaultKeyId());
        keys.master = awaitTask(queryOwnCrossSigning(device.client().api(), userIdOf(device))).master;
        keys.backupVersion = awaitTask(device.client().api()->getBackupVersion()).value("version", "");
        return keys;
    }

    static SecretStorageKey unlock(BootstrapTestDevice& device, const std::string& recoveryKey)
    {
        return awaitTask(device.client().secretStorage().unlockWithRecoveryKey(recoveryKey));
    }

    // Turns an expected failure into a value that can be compared. Only SecretStorageKeyError is
    // caught; another exception goes on to the test and fails it.
    static KeyKind unlockFailure(BootstrapTestDevice& device, const std::string& text, bool passphrase)
    {
        ClientSecretStorage& storage = device.client().secretStorage();
        try {
            if (passphrase)
                awaitTask(storage.unlockWithPassphrase(text));
            else
                awaitTask(storage.unlockWithRecoveryKey(text));
        } catch (const SecretStorageKeyError& error) {
            // What the user typed may be nearly the right secret, and error texts tend to end up
            // in logs.
            EXPECT_EQ(std::string(error.what()).find(text), std::string::npos) << "the error quotes the input";
            return error.kind();
        }
        // Records the failure itself, since the returned wrongKey is just a filler and may be the
        // very kind the caller expects.
        ADD_FAILURE() << "unlocked with " << (passphrase ? "a passphrase" : "a recovery key") << " that is wrong";
        return KeyKind::wrongKey;
    }

    // A device of the account after a first bootstrap, with its recovery key and the account's keys then.
    struct Bootstrapped {
        std::unique_ptr<BootstrapTestDevice> device;
        std::string recoveryKey;
        AccountKeys keys;
    };

    // Uses EXPECT rather than ASSERT, because ASSERT returns void and cannot stand in a function
    // that returns a value.
    Bootstrapped bootstrappedDevice()
    {
        Bootstrapped out{newDevice(), {}, {}};
        ScriptedBootstrapHandler first(Answers{});
        out.recoveryKey = bootstrap(*out.device, first).value_or("");
        EXPECT_FALSE(out.recoveryKey.empty());
        out.keys = accountKeys(*out.device);
        return out;
    }

    tessaly::testing::TestHomeserver server_;
    const std::string user_ = tessaly::testing::uniqueLocalpart("bootstrap-user");
};

TEST_F(SecurityBootstrapDevserverTest, AFirstBootstrapStoresEveryKeyAndTheStorageOutlivesARestart)
{
    auto device = newDevice();
    EXPECT_FALSE(device->client().secretStorage().hasSecretStorage());
    // A well-formed key of 32 bytes, so the refusal comes from the missing storage and not from
    // the text.
    const std::string someKey = SecretStorageKey("some", std::string(32, '\x03')).recoveryKey();
    EXPECT_EQ(unlockFailure(*device, someKey, false), KeyKind::noSecretStorage);

    ScriptedBootstrapHandler handler(Answers{});
    const std::optional<std::string> recoveryKey = bootstrap(*device, handler);
    ASSERT_TRUE(recoveryKey);
    // An empty account is asked no wipe questions, as there is nothing to replace; compare the
    // longer path in the replacing test.
    EXPECT_EQ(handler.states(), (std::vector<Step>{Step::loading, Step::askNewSecretStorageKey,
                                                    Step::askSetUpCrossSigning, Step::askSetUpOnlineKeyBackup,
                                                    Step::done}));
    EXPECT_EQ(handler.last().recoveryKey, recoveryKey);
    EXPECT_TRUE(device->client().secretStorage().hasSecretStorage());

    const std::optional<crypto::CrossSigningKeys> held = device->encryption().machine().ownCrossSigningKeys();
    ASSERT_TRUE(held);
    // The private keys held locally must belong to the public keys on the server, or signatures
    // made with them would count for nothing.
    EXPECT_TRUE(awaitTask(queryOwnCrossSigning(device->client().api(), userIdOf(*device))).matches(*held));
    const AccountKeys keys = accountKeys(*device);
    EXPECT_FALSE(keys.backupVersion.empty());
    EXPECT_EQ(device->encryption().machine().backupVersion(), keys.backupVersion);
    // Taken before the restart, as the value that the stored secret has to match afterwards.
    const std::string masterSeed = crypto::exportSeed(held->key(crypto::KeyUsage::master));

    device->restart();
    // The recovery key alone must be enough to open the storage again after the restart.
    const SecretStorageKey key = unlock(*device, *recoveryKey);
    EXPECT_EQ(key.keyId(), keys.defaultKeyId);
    ClientSecretStorage& storage = device->client().secretStorage();
    EXPECT_EQ(awaitTask(storage.readSecret(crypto::kMasterKeySecretName, key)), masterSeed);
    const std::string backupKey = awaitTask(storage.readSecret(kBackupKeySecretName, key));
    // The secret is stored as base64 text; decoded, the backup's private key must be 32 bytes
    // long. A text that does not decode counts as size 0 and fails.
    EXPECT_EQ(crypto::decodeBase64(backupKey).value_or("").size(), 32u);
    // This storage was made without a passphrase, which is reported as a kind of its own instead
    // of as a wrong key.
    EXPECT_EQ(unlockFailure(*device, "any passphrase", true), KeyKind::noPassphrase);
    try {
        awaitTask(storage.readSecret("m.not.stored", key));
        ADD_FAILURE() << "read a secret that was never stored";
    } catch (const SecretReadError& error) {
        // A secret that is absent must be distinguishable from one that fails to decrypt, which
        // the next test sees as badMac.
        EXPECT_EQ(error.kind(), SecretReadError::Kind::missing);
    }
}

TEST_F(SecurityBootstrapDevserverTest, StoringASecretForOneKeyKeepsTheEntriesOfOtherKeys)
{
    auto device = newDevice();
    ClientSecretStorage& storage = device->client().secretStorage();
    const NewSecretStorageKey first = awaitTask(storage.createKey(std::nullopt));
    // addKey adds a second key without making it the default, while createKey made the first one
    // so.
    const NewSecretStorageKey second = awaitTask(storage.addKey(std::nullopt));
    EXPECT_EQ(awaitTask(storage.defaultKeyId()), first.key.keyId());
    awaitTask(storage.storeSecret("m.test.secret", "first value", first.key));
    // Writes the same secret name under another key. Had this replaced the whole entry, reading
    // with the first key would fail.
    awaitTask(storage.storeSecret("m.test.secret", "second value", second.key));
    EXPECT_EQ(awaitTask(storage.readSecret("m.test.secret", first.key)), "first value");
    EXPECT_EQ(awaitTask(storage.readSecret("m.test.secret", second.key)), "second value");

    // Has the id of the first key but other bytes, so the entry is found and only the MAC can tell
    // that the key is wrong.
    const SecretStorageKey impostor(first.key.keyId(), std::string(32, '\x09'));
    try {
        awaitTask(storage.readSecret("m.test.secret", impostor));
        ADD_FAILURE() << "a secret decrypted with the wrong key";
    } catch (const SecretReadError& error) {
        EXPECT_EQ(error.kind(), SecretReadError::Kind::badMac);
        EXPECT_EQ(std::string(error.what()).find("first value"), std::string::npos);
    }
}

TEST_F(SecurityBootstrapDevserverTest, ReplacingAsksForThePasswordAndAWrongOneComesBackAsTheSameRequest)
{
    const Bootstrapped start = bootstrappedDevice();
    BootstrapTestDevice* device = start.device.get();
    const std::optional<std::string> oldRecoveryKey = start.recoveryKey;
    const AccountKeys& before = start.keys;

    // Gives its passwords in order, one for each time it is asked: first the wrong one, then the
    // right one. It must exist before the run, which waits for the answer.
    PasswordAnswerer answerer(device->client(), userIdOf(*device), {"wrong-password", kBootstrapPassword});
    ScriptedBootstrapHandler replace(
        Answers{.wipeSecretStorage = true, .wipeCrossSigning = true, .wipeOnlineKeyBackup = true});
    const std::optional<std::string> newRecoveryKey = bootstrap(*device, replace);
    ASSERT_TRUE(newRecoveryKey);
    EXPECT_NE(newRecoveryKey, oldRecoveryKey);
    // Each of the three parts is now asked about twice, first whether to wipe it and then how to
    // set it up again.
    EXPECT_EQ(replace.states(),
              (std::vector<Step>{Step::loading, Step::askWipeSecretStorage, Step::askNewSecretStorageKey,
                                  Step::askWipeCrossSigning, Step::askSetUpCrossSigning,
                                  Step::askWipeOnlineKeyBackup, Step::askSetUpOnlineKeyBackup, Step::done}));

    const auto& heard = answerer.heard();
    ASSERT_EQ(heard.size(), 2u);
    // A refused password must not open a second request: the same one returns, with its rejection
    // count raised from 0 to 1 and the server's error code set.
    EXPECT_EQ(heard[0].request, heard[1].request);
    EXPECT_EQ(heard[0].rejections, 0);
    EXPECT_EQ(heard[1].rejections, 1);
    EXPECT_EQ(heard[1].errcode, "M_FORBIDDEN");

    const AccountKeys after = accountKeys(*device);
    EXPECT_NE(after.defaultKeyId, before.defaultKeyId);
    EXPECT_NE(after.master, before.master);
    EXPECT_NE(after.backupVersion, before.backupVersion);
    const std::optional<crypto::CrossSigningKeys> held = device->encryption().machine().ownCrossSigningKeys();
    ASSERT_TRUE(held);
    // The new key on the server must be the one this device holds, not merely different from the
    // old one.
    EXPECT_EQ(after.master, held->key(crypto::KeyUsage::master).publicKey());
    // The old recovery key is still well formed, so it fails as the wrong key for the new default
    // and not as malformed.
    EXPECT_EQ(unlockFailure(*device, *oldRecoveryKey, false), KeyKind::wrongKey);
    EXPECT_EQ(unlock(*device, *newRecoveryKey).keyId(), after.defaultKeyId);
}

TEST_F(SecurityBootstrapDevserverTest, ACancelledPasswordEndsInTheErrorStateAndLeavesTheAccountAsItWas)
{
    const Bootstrapped start = bootstrappedDevice();
    BootstrapTestDevice* device = start.device.get();
    const std::string& recoveryKey = start.recoveryKey;
    const AccountKeys& before = start.keys;

    // Holds a single password, so the second time it is asked it has none left and cancels.
    PasswordAnswerer answerer(device->client(), userIdOf(*device), {"wrong-password"});
    ScriptedBootstrapHandler replace(
        Answers{.wipeSecretStorage = true, .wipeCrossSigning = true, .wipeOnlineKeyBackup = true});
    try {
        bootstrap(*device, replace);
        FAIL() << "a bootstrap with a refused password succeeded";
    } catch (const UiaCancelled& error) {
        // The cancellation keeps the reason of the last refusal and adds why no further attempt
        // was made.
        EXPECT_STREQ(error.what(), "UIA_INVALID_PASSWORD: no password left");
    }
    // Heard twice: once for the wrong password, and once more when the request came back.
    EXPECT_EQ(answerer.heard().size(), 2u);
    EXPECT_EQ(replace.states().back(), Step::error);
    EXPECT_TRUE(replace.last().error);
    // A recovery key shown here would mislead the user, as the storage it was made for never
    // became the account's.
    EXPECT_FALSE(replace.last().recoveryKey);
    // All three parts were to be wiped, yet none may change: a new default key or backup must not
    // take effect before the server has accepted the password for the new cross-signing keys.
    EXPECT_EQ(accountKeys(*device), before);
    EXPECT_EQ(unlock(*device, recoveryKey).keyId(), before.defaultKeyId);
}

TEST_F(SecurityBootstrapDevserverTest, KeepingTheExistingKeyMakesNothingNewWhileANewKeyReportsWhatItCannotCarry)
{
    const Bootstrapped start = bootstrappedDevice();
    BootstrapTestDevice* device = start.device.get();
    const std::string& recoveryKey = start.recoveryKey;
    const AccountKeys& before = start.keys;

    // The handler needs a key that is already unlocked, so the recovery key is turned into one
    // before the run.
    ScriptedBootstrapHandler keep(
        Answers{.useExistingSecretStorage = true, .unlockWith = unlock(*device, recoveryKey)});
    // With the old storage kept there is no new recovery key to show, so the result is empty even
    // though the run succeeds.
    EXPECT_FALSE(bootstrap(*device, keep));
    // The wipe questions still come, but no set-up step follows them because the existing keys
    // stay.
    EXPECT_EQ(keep.states(),
              (std::vector<Step>{Step::loading, Step::askWipeSecretStorage, Step::askUseExistingSecretStorage,
                                  Step::askUnlockSecretStorage, Step::openExistingKey, Step::askWipeCrossSigning,
                                  Step::askWipeOnlineKeyBackup, Step::done}));
    EXPECT_TRUE(keep.badSecrets().empty());
    EXPECT_EQ(accountKeys(*device), before);

    // A new key without the old one: the cross-signing keys this device holds
    // would be carried over, the backup key could not.
    ScriptedBootstrapHandler refuse(Answers{.ignoreBadSecrets = false});
    // Declining to go on without the lost secrets stops the run by an exception, after the handler
    // has seen badSecrets and then error.
    EXPECT_THROW(bootstrap(*device, refuse), BootstrapStopped);
    EXPECT_EQ(refuse.states(), (std::vector<Step>{Step::loading, Step::askWipeSecretStorage,
                                                   Step::askUseExistingSecretStorage, Step::badSecrets,
                                                   Step::error}));
    // Names only the secret that would really be lost; the cross-signing keys are left out because
    // the device still has them.
    EXPECT_EQ(refuse.badSecrets(), std::vector<std::string>{kBackupKeySecretName});
    EXPECT_EQ(accountKeys(*device), before);
}

TEST_F(SecurityBootstrapDevserverTest, ANewDeviceRestoresWithTheRecoveryKeyAndReadsTheHistory)
{
    auto first = newDevice();
    const Json encryption{{"type", "m.room.encryption"}, {"state_key", ""},
                          {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
    const std::string roomId =
        awaitTask(first->client().api()->createRoom({{"name", "Khôi phục"}, {"initial_state", {encryption}}}));
    // Encrypting needs the room and its encryption setting, which reach the device by sync.
    ASSERT_TRUE(first->knowsRoom(roomId));
    // With a passphrase the storage can be opened in two ways, and both are tried on the second
    // device.
    ScriptedBootstrapHandler handler(Answers{.passphrase = "correct horse battery staple"});
    // Comes before the message, so that a backup already exists when the message's session is
    // created.
    const std::optional<std::string> recoveryKey = bootstrap(*first, handler);
    ASSERT_TRUE(recoveryKey);
    const Json content = awaitTask(
        first->encryption().encrypt(roomId, "m.room.message", {{"msgtype", "m.text"}, {"body", "Tin nhắn cũ"}}));
    awaitTask(first->client().api()->sendMessageEvent(roomId, "m.room.encrypted", "bootstrap-txn-1", content));
    // Sends what the encryption has queued; the count of restored sessions later shows that the
    // session reached the backup.
    awaitTask(first->encryption().sendOutgoingRequests());

    // Logs in only after the message was encrypted, so it was not among the devices that the
    // session was shared with and has to rely on the backup.
    auto second = newDevice();
    ASSERT_TRUE(second->knowsRoom(roomId));
    // Wrong texts are refused before anything changes.
    const std::string otherKey = SecretStorageKey("other", std::string(32, '\x07')).recoveryKey();
    // Three different inputs: a valid key of another storage, a text that is no recovery key, and
    // a wrong passphrase. The first and the last are both wrongKey, because each yields a usable
    // key that does not fit.
    EXPECT_EQ(unlockFailure(*second, otherKey, false), KeyKind::wrongKey);
    EXPECT_EQ(unlockFailure(*second, "not a recovery key", false), KeyKind::malformedRecoveryKey);
    EXPECT_EQ(unlockFailure(*second, "wrong horse battery staple", true), KeyKind::wrongKey);
    SecurityRestore restore(second->client());
    EXPECT_THROW(awaitTask(restore.withRecoveryKey(otherKey)), SecretStorageKeyError);
    // The failed restore must stop at unlocking, with neither identity nor backup taken over.
    EXPECT_FALSE(second->encryption().machine().ownCrossSigningKeys());
    EXPECT_FALSE(second->encryption().machine().backupVersion());
    // The recovery key is another form of the key derived from the passphrase, so both ways must
    // give the same bytes.
    EXPECT_EQ(awaitTask(second->client().secretStorage().unlockWithPassphrase("correct horse battery staple")).bytes(),
              unlock(*second, *recoveryKey).bytes());

    const RestoreResult result = awaitTask(restore.withRecoveryKey(*recoveryKey));
    EXPECT_TRUE(result.crossSigningImported);
    EXPECT_TRUE(result.backupEnabled);
    // One message in one room uses one Megolm session, so exactly one is restored.
    EXPECT_EQ(result.restoredSessions, 1u);
    EXPECT_EQ(second->decryptedBodies(roomId), std::vector<std::string>{"Tin nhắn cũ"});
    const std::optional<crypto::CrossSigningKeys> imported = second->encryption().machine().ownCrossSigningKeys();
    ASSERT_TRUE(imported);
    // The imported keys are checked against the server, not just for being present.
    EXPECT_TRUE(awaitTask(queryOwnCrossSigning(second->client().api(), userIdOf(*second))).matches(*imported));
    EXPECT_EQ(second->encryption().machine().backupVersion(), first->encryption().machine().backupVersion());
}

TEST_F(SecurityBootstrapDevserverTest, AServerOfferingTheDummyStageIsAnsweredWithIt)
{
    // This test needs a server of its own started with this option. It shadows nothing in the
    // fixture, but newDevice would still log in to the fixture's server, so the device is built by
    // hand.
    const tessaly::testing::TestHomeserver server({"--cross-signing-dummy-auth"});
    if (server.skipReason())
        GTEST_SKIP() << *server.skipReason();
    registerAccount(server, user_);
    BootstrapTestDevice device(server.url(), user_, kBootstrapPassword);
    ScriptedBootstrapHandler first(Answers{});
    ASSERT_TRUE(bootstrap(device, first));

    // Declared before the subscription, whose callback writes to it by reference, so it is also
    // destroyed after it.
    std::vector<std::vector<std::string>> offered;
    const auto subscription = device.client().uiaRequests().subscribe([&](const std::shared_ptr<UiaRequest>& request) {
        offered.push_back(request->nextStages());
        // Completing the request inside the callback lets the waiting upload go on without a
        // password.
        request->complete({{"type", "m.login.dummy"}});
    });
    ScriptedBootstrapHandler replace(Answers{.wipeSecretStorage = true, .wipeCrossSigning = true});
    ASSERT_TRUE(bootstrap(device, replace));
    // One entry holding one stage: the server asked once, and the first answer was enough.
    EXPECT_EQ(offered, (std::vector<std::vector<std::string>>{{"m.login.dummy"}}));
    EXPECT_EQ(replace.states().back(), Step::done);
}

TEST_F(SecurityBootstrapDevserverTest, CrossSigningKeysTheServerNoLongerListsAreRefusedAndNothingIsImported)
{
    const Bootstrapped start = bootstrappedDevice();
    BootstrapTestDevice* first = start.device.get();
    // Keys replaced behind secret storage's back.
    PasswordAnswerer answerer(first->client(), userIdOf(*first), {kBootstrapPassword});
    const crypto::CrossSigningKeys replacement = crypto::CrossSigningKeys::generate(userIdOf(*first));
    // Uploads to the server only, so secret storage still holds the private keys of the former
    // identity.
    awaitTask(uploadCrossSigningKeys(first->client().api(), first->client().uiaRequests(),
                                     crossSigningUploadBody(replacement)));

    auto second = newDevice();
    SecurityRestore restore(second->client());
    // The recovery key is right and the secrets can be read; what fails is the comparison of the
    // stored keys with those the server now lists.
    EXPECT_THROW(awaitTask(restore.withRecoveryKey(start.recoveryKey)), CrossSigningMismatch);
    EXPECT_FALSE(second->encryption().machine().ownCrossSigningKeys());
    // The backup must be left alone as well, so a mismatch does not end in a half-finished
    // restore.
    EXPECT_FALSE(second->encryption().machine().backupVersion());
}

} // namespace
} // namespace tessaly::platform::matrix
