/*
 * Takes an account's keys out of secret storage and puts them to use on this device. The public
 * methods differ in how they come by the storage key and whether room keys are loaded; restoreWith
 * does the work for each of them. It first reads the cross-signing seeds and the backup key and
 * compares both with the server, then adopts the cross-signing keys, and then enables the backup.
 * Secrets that are not in storage are skipped, and the result tells which parts took place.
 */
#include "platform/matrix/security_bootstrap_restore.h"

#include "platform/matrix/client_encryption.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/crypto/backup_cipher.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/pk_holders.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/security_bootstrap_cross_signing.h"
#include "platform/matrix/security_bootstrap_session.h"

#include <QPointer>

namespace tessaly::platform::matrix {
namespace {

// The backup key from storage, once it fits the server's current backup.
QCoro::Task<std::optional<std::string>> readBackupKey(const BootstrapSession& session, const SecretStorageKey& key)
{
    const std::string name = kBackupKeySecretName;
    const bool stored = co_await session.storage().hasSecret(name);
    if (!stored)
        co_return std::nullopt;
    std::string encoded = co_await session.storage().readSecret(name, key);
    const WipeOnExit wipeEncoded(encoded);
    std::optional<std::string> privateKey = crypto::decodeBase64(encoded);
    // The length is checked before the bytes reach PkDecryptionHolder. A key that decodes to the
    // wrong length is wiped before the throw; one that does not decode leaves nothing to wipe.
    if (!privateKey || privateKey->size() != crypto::PkDecryptionHolder::privateKeyLength()) {
        if (privateKey)
            wipeString(*privateKey);
        throw KeyBackupError("The backup key in secret storage is damaged.");
    }
    // A backup deleted on the server leaves nothing to restore; the cross-signing keys still are.
    const std::optional<Json> version = co_await unlessNotFound(session.api()->getBackupVersion());
    if (!version) {
        wipeString(*privateKey);
        co_return std::nullopt;
    }
    // The holder is built only to compare the key with the current version's auth_data; a key kept
    // from a replaced backup fails here.
    const crypto::PkDecryptionHolder holder = crypto::PkDecryptionHolder::fromPrivateKey(*privateKey);
    if (!crypto::backupKeyMatchesAuthData(holder, crypto::objectOf(*version, "auth_data"))) {
        wipeString(*privateKey);
        throw KeyBackupError("The backup key in secret storage does not fit the server's current key backup.");
    }
    co_return privateKey;
}

// Without `download` the backup is enabled but its keys are left for the caller to load.
QCoro::Task<RestoreResult> restoreWith(BootstrapSession session, SecretStorageKey key, bool download)
{
    session.check();
    std::optional<crypto::CrossSigningKeys> crossSigning;
    const std::string masterName = crypto::kMasterKeySecretName;
    // The master key's secret stands for the whole set: without it cross-signing is skipped, with
    // it the other two seeds must be readable as well.
    const bool hasCrossSigning = co_await session.storage().hasSecret(masterName);
    if (hasCrossSigning) {
        crossSigning = co_await readCrossSigningSeeds(session.storage(), key, session.userId());
        const ServerCrossSigning server = co_await queryOwnCrossSigning(session.api(), session.userId());
        // Compared before adoptOwnCrossSigningKeys runs, so a set that differs in even one key
        // does not reach this device's machine.
        if (!server.matches(*crossSigning))
            throw CrossSigningMismatch(
                "The cross-signing keys in secret storage are not the ones the server lists for this account.");
    }
    // Read before the cross-signing keys are adopted, so that a damaged or unfitting backup key
    // ends the call with nothing changed.
    std::optional<std::string> backupKey = co_await readBackupKey(session, key);
    // Wiped however this ends.
    std::string backupBytes = backupKey.value_or("");
    // Only the text is wiped; the optional still holds a value, so the test of backupKey further
    // down still tells whether there was a key, while the bytes come from backupBytes.
    if (backupKey)
        wipeString(*backupKey);
    const WipeOnExit wipeBackup(backupBytes);

    RestoreResult result;
    if (crossSigning) {
        co_await adoptOwnCrossSigningKeys(session.api(), session.encryption(), std::move(*crossSigning));
        result.crossSigningImported = true;
    }
    if (backupKey) {
        // Enabled first: it refuses a backup no device we trust signed, before anything is imported.
        co_await session.encryption().enableExistingBackup(backupBytes);
        result.backupEnabled = true;
        // Without the download restoredSessions stays 0, which then says nothing about how many
        // keys the backup holds.
        if (download)
            result.restoredSessions = co_await session.encryption().restoreFromBackup(backupBytes);
    }
    co_return result;
}

} // namespace

SecurityRestore::SecurityRestore(MatrixClient& client) : client_(client) {}

QCoro::Task<RestoreResult> SecurityRestore::withRecoveryKey(std::string recoveryKey)
{
    BootstrapSession session(client_);
    // A recovery key that does not open the storage throws here, before restoreWith has read a
    // secret.
    SecretStorageKey key = co_await session.storage().unlockWithRecoveryKey(std::move(recoveryKey));
    co_return co_await restoreWith(std::move(session), std::move(key), true);
}

QCoro::Task<RestoreResult> SecurityRestore::withPassphrase(std::string passphrase)
{
    BootstrapSession session(client_);
    SecretStorageKey key = co_await session.storage().unlockWithPassphrase(std::move(passphrase));
    co_return co_await restoreWith(std::move(session), std::move(key), true);
}

// The session is built from client_ and moved into the coroutine's frame, so the returned task
// does not use this SecurityRestore object again.
QCoro::Task<RestoreResult> SecurityRestore::withKey(SecretStorageKey key)
{
    return restoreWith(BootstrapSession(client_), std::move(key), true);
}

QCoro::Task<RestoreResult> SecurityRestore::adoptKeys(SecretStorageKey key)
{
    return restoreWith(BootstrapSession(client_), std::move(key), false);
}

} // namespace tessaly::platform::matrix
