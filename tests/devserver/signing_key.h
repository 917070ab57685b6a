#pragma once

#include "tests/devserver/devserver_fixture.h"

#include <string>

namespace tessaly::devserver::testing {

// An ed25519 key made from a short name: the same name gives the same key and the same signatures.
class SigningKey {
public:
    explicit SigningKey(const std::string& name);

    // Unpadded base64.
    const std::string& publicKey() const { return publicKey_; }
    // The object with this key's signature added for `userId` under "ed25519:<keyId>", the public key by default.
    Json sign(Json object, const std::string& userId, const std::string& keyId = {}) const;

private:
    std::string seed_;
    std::string publicKey_;
};

// The client's device keys as clients upload them, fields in a deliberately odd order, signed by the device's
// ed25519 key SigningKey(deviceId).
Json signedDeviceKeys(const Client& client, const std::string& curve = "curve-key");

} // namespace tessaly::devserver::testing
