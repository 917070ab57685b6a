#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace tessaly::platform::matrix::crypto {

class OlmAccountHolder;

// Matrix canonical JSON: sorted keys, no insignificant whitespace, UTF-8.
std::string canonicalJson(const nlohmann::ordered_json& value);

// Whether `signature` (unpadded base64) is the ed25519 signature of `message` by `publicKey`.
bool verifyEd25519(const std::string& publicKey, const std::string& message, const std::string& signature);

// Returns the unpadded base64 ed25519 signature of a message.
using Ed25519Signer = std::function<std::string(std::string_view message)>;

// Signs the object without its "signatures" and "unsigned" members and adds
// the signature under signatures.<userId>."ed25519:<keyId>".
void signJson(nlohmann::ordered_json& object, const Ed25519Signer& sign, const std::string& userId,
              const std::string& keyId);
// The same, signed by this device's ed25519 key.
void signJson(nlohmann::ordered_json& object, const OlmAccountHolder& account, const std::string& userId,
              const std::string& keyId);

// Whether object carries a valid signature of userId by "ed25519:<keyId>" with that public key.
bool hasValidSignature(const nlohmann::ordered_json& object, const std::string& userId, const std::string& keyId,
                       const std::string& publicKey);

} // namespace tessaly::platform::matrix::crypto
