#pragma once

#include "platform/matrix/client_secret_storage_key.h"

#include <QCoroTask>
#include <cstddef>
#include <string>

namespace tessaly::platform::matrix {

class MatrixClient;

struct RestoreResult {
    // The cross-signing keys were in secret storage and this device now holds and uses them.
    bool crossSigningImported = false;
    // The backup key was in secret storage; the backup is used from now on.
    bool backupEnabled = false;
    // Room keys the backup gave that this device did not have.
    std::size_t restoredSessions = 0;
};

// A device of an account that has secret storage takes the account's keys
// from it. Everything is read and checked before anything changes: a wrong
// key or passphrase, unreadable secrets, cross-signing keys the server does
// not list or a backup key that does not fit leave this device as it was.
class SecurityRestore {
public:
    explicit SecurityRestore(MatrixClient& client);

    // SecretStorageKeyError when the text does not open the storage.
    QCoro::Task<RestoreResult> withRecoveryKey(std::string recoveryKey);
    QCoro::Task<RestoreResult> withPassphrase(std::string passphrase);
    // With a key unlocked before.
    QCoro::Task<RestoreResult> withKey(SecretStorageKey key);
    // The same without loading the backup's room keys: they are the caller's to load.
    QCoro::Task<RestoreResult> adoptKeys(SecretStorageKey key);

private:
    MatrixClient& client_;
};

} // namespace tessaly::platform::matrix
