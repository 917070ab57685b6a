#pragma once

#include "platform/matrix/client_secret_storage_key.h"

#include <QCoroTask>
#include <QObject>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace tessaly::platform::matrix {

class MatrixClient;
struct SyncChanges;

inline constexpr const char* kDefaultKeyEventType = "m.secret_storage.default_key";
inline constexpr const char* kBackupKeySecretName = "m.megolm_backup.v1";
// m.secret_storage.key.<key id>
std::string keyDescriptionEventType(const std::string& keyId);

// The request's answer, or nothing when the server says M_NOT_FOUND.
QCoro::Task<std::optional<nlohmann::ordered_json>> unlessNotFound(QCoro::Task<nlohmann::ordered_json> request);

// Why a key could not be unlocked. Never quotes the key or the passphrase.
class SecretStorageKeyError : public std::runtime_error {
public:
    enum class Kind {
        noSecretStorage,      // the account names no default key, or its description is gone
        malformedRecoveryKey, // the text is no recovery key
        wrongKey,             // a well-formed key that is not the default key
        noPassphrase,         // the default key was not made from a passphrase
        unverifiableKey,      // the default key's description has nothing to check a key against
    };

    SecretStorageKeyError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Returns when the description confirms the key; throws SecretStorageKeyError
// otherwise: wrongKey with the message given, or unverifiableKey.
void requireDescribedKey(const SecretStorageKey& key, const nlohmann::ordered_json& description,
                         const std::string& wrongKeyMessage);

// A secret that could not be read with a key. Never holds the secret.
class SecretReadError : public std::runtime_error {
public:
    enum class Kind {
        missing,   // not stored, or not for this key
        badMac,    // stored for this key id, but does not decrypt with it
        malformed, // the stored entry is damaged
    };

    SecretReadError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// A key just made: the key and the text the user keeps.
struct NewSecretStorageKey {
    SecretStorageKey key;
    std::string recoveryKey;
};

// A key made on this device whose description the server may not have yet.
struct MadeSecretStorageKey {
    SecretStorageKey key;
    nlohmann::ordered_json description;
};

// The account's secret storage, kept in global account data: what the
// synced store knows first, the server when the store has nothing, and
// our own writes until the next sync brings them back. Keys and secrets
// never reach a log line.
class ClientSecretStorage : public QObject {
    Q_OBJECT
public:
    // PBKDF2 rounds for a key made from a passphrase.
    static constexpr std::int64_t kPassphraseIterations = 500000;

    explicit ClientSecretStorage(MatrixClient& client);

    // A default key id is known from the store or our writes; no request.
    bool hasSecretStorage() const;
    QCoro::Task<std::optional<std::string>> defaultKeyId();
    QCoro::Task<std::optional<nlohmann::ordered_json>> keyDescription(std::string keyId);

    // A new key with its description written; not yet the default.
    QCoro::Task<NewSecretStorageKey> addKey(std::optional<std::string> passphrase);
    // The same in two steps, so that the caller may keep the key before the server has its description.
    QCoro::Task<MadeSecretStorageKey> makeKey(std::optional<std::string> passphrase);
    QCoro::Task<void> writeKeyDescription(std::string keyId, nlohmann::ordered_json description);
    QCoro::Task<void> setDefaultKey(SecretStorageKey key);
    // addKey, then setDefaultKey.
    QCoro::Task<NewSecretStorageKey> createKey(std::optional<std::string> passphrase);

    // The default key, once the text opens it; SecretStorageKeyError otherwise.
    QCoro::Task<SecretStorageKey> unlockWithRecoveryKey(std::string recoveryKey);
    QCoro::Task<SecretStorageKey> unlockWithPassphrase(std::string passphrase);

    // Encrypts the secret for the key; entries of other keys are kept.
    QCoro::Task<void> storeSecret(std::string name, std::string secret, SecretStorageKey key);
    // Throws SecretReadError.
    QCoro::Task<std::string> readSecret(std::string name, SecretStorageKey key);
    // Whether the secret is stored for any key at all.
    QCoro::Task<bool> hasSecret(std::string name);

    // Drops our writes the store has not seen yet: the session ended.
    void forget();

private:
    QCoro::Task<std::optional<nlohmann::ordered_json>> accountData(std::string type);
    QCoro::Task<void> writeAccountData(std::string type, nlohmann::ordered_json content);
    std::optional<nlohmann::ordered_json> cached(const std::string& type) const;
    struct DefaultKey {
        std::string id;
        nlohmann::ordered_json description;
    };
    // Throws SecretStorageKeyError(noSecretStorage) when there is none.
    QCoro::Task<DefaultKey> defaultKey();
    void forgetSyncedWrites(const SyncChanges& changes);

    MatrixClient& client_;
    // Our writes the store has not seen yet, for the user they were made for.
    std::string writesUserId_;
    std::map<std::string, nlohmann::ordered_json> writes_;
};

} // namespace tessaly::platform::matrix
