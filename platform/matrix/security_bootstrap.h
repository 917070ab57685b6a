#pragma once

#include "platform/matrix/client_secret_storage_key.h"
#include "platform/matrix/security_bootstrap_record.h"

#include <QCoroTask>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {

class MatrixClient;
class UiaRequests;

// The steps of a bootstrap, reported in this order; the ask… states wait
// for the handler's answer. Steps that do not apply are left out.
enum class BootstrapState {
    loading,
    askWipeSecretStorage,
    askUseExistingSecretStorage,
    askUnlockSecretStorage,
    badSecrets,
    askNewSecretStorageKey,
    openExistingKey,
    askWipeCrossSigning,
    askSetUpCrossSigning,
    askWipeOnlineKeyBackup,
    askSetUpOnlineKeyBackup,
    error,
    done,
};

const char* toString(BootstrapState state);

struct BootstrapReport {
    BootstrapState state = BootstrapState::loading;
    // For error: what ended the bootstrap.
    std::exception_ptr error;
    // For done: the recovery key of the key this bootstrap made, if it made one.
    std::optional<std::string> recoveryKey;
};

// A bootstrap the handler stopped, e.g. by refusing to lose secrets.
class BootstrapStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What to make a new secret-storage key from.
struct NewKeyChoice {
    // Absent: a random key, shown only as the recovery key.
    std::optional<std::string> passphrase;
};

// The caller's side of a bootstrap. Each question is a coroutine, so the
// caller may ask the user or the server first; one that throws ends the
// bootstrap with that error.
class BootstrapHandler {
public:
    virtual ~BootstrapHandler() = default;

    // Every state as it is reached, before its question.
    virtual void stateChanged(const BootstrapReport& report) = 0;
    // The account has secret storage: replace it, old secrets and all?
    virtual QCoro::Task<bool> wipeSecretStorage() = 0;
    // Keep using the existing key (it must then be unlocked)?
    virtual QCoro::Task<bool> useExistingSecretStorage() = 0;
    // The unlocked existing key, or nothing to go on with a new key instead.
    virtual QCoro::Task<std::optional<SecretStorageKey>> unlockSecretStorage(std::string keyId) = 0;
    // Secrets that will not be readable with the key in use: go on without them?
    virtual QCoro::Task<bool> ignoreBadSecrets(std::vector<std::string> names) = 0;
    virtual QCoro::Task<NewKeyChoice> newSecretStorageKey() = 0;
    // The account has cross-signing keys: replace them?
    virtual QCoro::Task<bool> wipeCrossSigning() = 0;
    virtual QCoro::Task<bool> setUpCrossSigning() = 0;
    // The account has an online key backup: replace it?
    virtual QCoro::Task<bool> wipeOnlineKeyBackup() = 0;
    virtual QCoro::Task<bool> setUpOnlineKeyBackup() = 0;
};

struct FinishedBootstrap {
    // False: the record was another device's, or its new cross-signing keys
    // never reached the server; the account is as it was before, and the
    // record can go.
    bool finished = false;
    // The recovery key of a new key, for the user who may never have seen it.
    std::optional<std::string> recoveryKey;
};

// Sets up secret storage, cross-signing and the online key backup for a
// logged-in client with encryption. Every question is answered and every key
// made before anything is uploaded; the journal keeps what was made first, so
// that this device can finish a bootstrap a kill interrupted. A new key
// becomes the account's default only once everything else is stored, so a
// bootstrap that fails leaves the old key in charge. Auth for the
// cross-signing upload is asked through the given UIA request stream, by
// default the client's.
class SecurityBootstrap {
public:
    explicit SecurityBootstrap(MatrixClient& client);
    // A stream of the caller's own hears only this bootstrap's auth requests;
    // it must outlive run().
    SecurityBootstrap(MatrixClient& client, UiaRequests& uia);

    // Where run() keeps its record; it must outlive run().
    void setJournal(BootstrapJournal& journal) { journal_ = &journal; }

    // The recovery key of the new key, or nothing when the existing key was
    // kept; throws what ended it in the error state.
    QCoro::Task<std::optional<std::string>> run(BootstrapHandler& handler);
    // Finishes the bootstrap a kept record names, without asking for the
    // account password; throws when the server cannot be reached, and
    // std::invalid_argument for a damaged record.
    QCoro::Task<FinishedBootstrap> finish(nlohmann::ordered_json record);

private:
    MatrixClient& client_;
    UiaRequests* uia_ = nullptr;
    BootstrapJournal* journal_ = nullptr;
};

} // namespace tessaly::platform::matrix
