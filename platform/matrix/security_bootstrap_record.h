#pragma once

#include "platform/matrix/client_secret_storage_key.h"
#include "platform/matrix/crypto/cross_signing.h"

#include <QCoroTask>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tessaly::platform::matrix {

// What a bootstrap made on this device, written down before any of it goes to
// the server, so that the device can finish the bootstrap after a kill. It
// holds private keys: only a sealed store may keep it.
class BootstrapRecord {
public:
    BootstrapRecord(const std::string& userId, const std::string& deviceId);

    // The key in use; a description means the key is new and the server may not have it yet.
    void setKey(const SecretStorageKey& key, const std::optional<nlohmann::ordered_json>& newKeyDescription);
    // Cross-signing keys made here that the server may not list yet.
    void setCrossSigning(const crypto::CrossSigningKeys& keys);
    // The private key of a backup made here that the server may not hold yet.
    void setBackupKey(const std::string& privateKey);

    bool hasKey() const;
    const nlohmann::ordered_json& json() const { return json_; }

private:
    nlohmann::ordered_json json_;
};

// A kept record read back. Throws std::invalid_argument for one that is not a record.
struct UnfinishedBootstrap {
    std::string userId;
    std::string deviceId;
    SecretStorageKey key;
    std::optional<nlohmann::ordered_json> newKeyDescription;
    std::optional<crypto::CrossSigningKeys> crossSigning;
    std::optional<std::string> backupKey;

    static UnfinishedBootstrap from(const nlohmann::ordered_json& record);
};

// Where the caller keeps a bootstrap's record while it runs, and after it,
// until the user has saved the recovery key.
class BootstrapJournal {
public:
    virtual ~BootstrapJournal() = default;
    // Replaces the kept record; a failure stops the bootstrap before the upload it precedes.
    virtual QCoro::Task<void> keep(nlohmann::ordered_json record) = 0;
};

} // namespace tessaly::platform::matrix
