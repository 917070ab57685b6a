#pragma once

#include "platform/matrix/crypto/pk_signing.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace tessaly::platform::matrix::crypto {

class OlmAccountHolder;

// Names of the cross-signing seeds in secret storage.
inline constexpr const char* kMasterKeySecretName = "m.cross_signing.master";
inline constexpr const char* kSelfSigningKeySecretName = "m.cross_signing.self_signing";
inline constexpr const char* kUserSigningKeySecretName = "m.cross_signing.user_signing";

enum class KeyUsage { master, selfSigning, userSigning };

// "master", "self_signing" or "user_signing", as in a key object's usage.
const char* usageName(KeyUsage usage);

// Whether the key object's usage lists `usage`.
bool hasUsage(const nlohmann::ordered_json& keyObject, KeyUsage usage);

// The single ed25519 key of a cross-signing key object, empty unless its
// keys hold exactly one entry "ed25519:<key>": "<key>".
std::string crossSigningPublicKeyOf(const nlohmann::ordered_json& keyObject);

// Adds the signature of `signing` under signatures.<userId>."ed25519:<public key>".
void signJsonWith(const PkSigning& signing, const std::string& userId, nlohmann::ordered_json& object);

// The seed as secret storage keeps it (unpadded base64), and back. Import
// throws std::invalid_argument for text that is no base64 or of the wrong length.
std::string exportSeed(const PkSigning& signing);
PkSigning importSeed(std::string_view unpaddedBase64);

// One user's master, self-signing and user-signing keys, with the private halves.
class CrossSigningKeys {
public:
    static CrossSigningKeys generate(std::string userId);
    CrossSigningKeys(std::string userId, PkSigning master, PkSigning selfSigning, PkSigning userSigning);

    const std::string& userId() const { return userId_; }
    const PkSigning& key(KeyUsage usage) const;

    // {user_id, usage: [<usage>], keys: {"ed25519:<key>": <key>}}, unsigned.
    nlohmann::ordered_json keyObject(KeyUsage usage) const;

    // The device_signing/upload body: the master key signed by this device,
    // the self-signing and user-signing keys signed by the master key.
    nlohmann::ordered_json uploadBody(const OlmAccountHolder& account, const std::string& deviceId) const;

    // keys/signatures/upload bodies, {<user id>: {<device id or key>: <object>}},
    // each object carrying only the new signature. Throws std::invalid_argument
    // for device keys of another user, or an object that is no master key.
    nlohmann::ordered_json signOwnDevice(const nlohmann::ordered_json& deviceKeys) const;
    nlohmann::ordered_json signUser(const nlohmann::ordered_json& theirMasterKey) const;

private:
    std::string userId_;
    PkSigning master_;
    PkSigning selfSigning_;
    PkSigning userSigning_;
};

} // namespace tessaly::platform::matrix::crypto
