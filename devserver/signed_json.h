#pragma once

#include "devserver/matrix_error.h"

#include <string>

namespace tessaly::devserver {

// Whether `signature` (unpadded base64) is the ed25519 signature, by `publicKey` (unpadded base64), of the
// object's canonical JSON without its "signatures" and "unsigned" members.
bool verifiesSignature(const Json& object, const std::string& publicKey, const std::string& signature);

// Device keys of fresh key pairs that the server makes up for a device it invents, signed by their own
// ed25519 key; nobody holds their private keys.
Json inventedDeviceKeys(const std::string& userId, const std::string& deviceId);
// The same with a fallback key ("signed_curve25519:<id>" -> signed key) that its claims hand out, so
// that a client can open Olm sessions to the device.
struct InventedDevice {
    Json deviceKeys;
    std::string fallbackKeyId;
    Json fallbackKey;
};
InventedDevice inventedDeviceWithFallbackKey(const std::string& userId, const std::string& deviceId);

// Whether the object carries a signature of `userId` under `keyId` ("ed25519:<id>") that `publicKey` verifies.
bool hasValidSignature(const Json& object, const std::string& userId, const std::string& keyId,
                       const std::string& publicKey);

} // namespace tessaly::devserver
