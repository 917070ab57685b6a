#pragma once

#include "platform/matrix/client_secret_storage_key.h"
#include "platform/matrix/crypto/cross_signing.h"

#include <QCoroTask>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace tessaly::platform::matrix {

class ClientEncryption;
class ClientSecretStorage;
class MatrixApi;
class UiaRequests;

// Cross-signing keys that are not the ones the server lists for us.
class CrossSigningMismatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The public cross-signing keys the server lists for our own user; empty when none.
struct ServerCrossSigning {
    std::string master;
    std::string selfSigning;
    std::string userSigning;

    bool exists() const { return !master.empty(); }
    bool matches(const crypto::CrossSigningKeys& keys) const;
};

QCoro::Task<ServerCrossSigning> queryOwnCrossSigning(std::shared_ptr<MatrixApi> api, std::string userId);

// The keys/device_signing/upload body: the sub-keys signed by the master
// key. (The device signs itself afterwards with the self-signing key.)
nlohmann::ordered_json crossSigningUploadBody(const crypto::CrossSigningKeys& keys);

// Uploads new keys, answering the server's auth questions through the
// request stream.
QCoro::Task<void> uploadCrossSigningKeys(std::shared_ptr<MatrixApi> api, UiaRequests& uia,
                                         nlohmann::ordered_json body);

// The three seeds as secrets, and back (std::invalid_argument for a seed
// that is no seed; SecretReadError when one cannot be read).
QCoro::Task<void> storeCrossSigningSeeds(ClientSecretStorage& storage, const crypto::CrossSigningKeys& keys,
                                         const SecretStorageKey& key);
QCoro::Task<crypto::CrossSigningKeys> readCrossSigningSeeds(ClientSecretStorage& storage, SecretStorageKey key,
                                                            std::string userId);

// This device takes the keys as its own and signs itself with them; fails
// unless the server then lists the device as signed by our self-signing key.
QCoro::Task<void> adoptOwnCrossSigningKeys(std::shared_ptr<MatrixApi> api, ClientEncryption& encryption,
                                           crypto::CrossSigningKeys keys);

} // namespace tessaly::platform::matrix
