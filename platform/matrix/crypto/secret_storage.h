#pragma once

#include "platform/matrix/crypto/passphrase_key.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Secret storage ("4S") with m.secret_storage.v1.aes-hmac-sha2, as in the
// client-server API's Secrets module. Pure functions: keys and secrets in,
// account-data JSON out and back; nothing here talks to a server. Keys are
// raw bytes: from decodeRecoveryKey or derivePassphraseKey.

namespace tessaly::platform::matrix::crypto {

inline constexpr const char* kSecretStorageAlgorithm = "m.secret_storage.v1.aes-hmac-sha2";

// A stored secret that cannot be decrypted. Never holds key or plaintext.
class SecretStorageError : public std::runtime_error {
public:
    enum class Kind {
        malformed, // iv, ciphertext or mac missing, not base64, or of the wrong length
        badMac,    // the MAC does not match: the wrong key, or altered data
    };

    SecretStorageError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The object stored under `encrypted.[key ID]` of the secret's account data:
// {"iv", "ciphertext", "mac"} in unpadded base64. A fresh random IV with bit
// 63 cleared each time; AES-256-CTR and HMAC-SHA-256 under keys derived by
// HKDF-SHA-256 from `key`, 32 zero bytes of salt and the secret's name (its
// account-data event type, e.g. "m.cross_signing.master") as info. Raises
// std::invalid_argument for an empty key and platform::crypto::CryptoError
// when OpenSSL or the random source fails.
nlohmann::ordered_json encryptSecret(std::string_view key, std::string_view secretName, std::string_view secret);

// The secret, once its MAC has checked out; nothing is decrypted before that.
// Reads padded and unpadded base64. Raises SecretStorageError (malformed, or
// badMac for the wrong key, the wrong name or altered data),
// std::invalid_argument for an empty key.
std::string decryptSecret(std::string_view key, std::string_view secretName, const nlohmann::ordered_json& encrypted);

// The content of `m.secret_storage.key.[key ID]` for a key: {"algorithm",
// "iv", "mac"} where mac is the MAC of 32 zero bytes encrypted as a secret
// named "" under a fresh IV, plus "passphrase" when the key was derived from
// one. A "name" can be added by the caller. Raises std::invalid_argument for
// an empty key, PassphraseParametersError for absurd parameters.
nlohmann::ordered_json makeKeyDescription(std::string_view key,
                                          const std::optional<Pbkdf2Parameters>& passphrase = std::nullopt);

// What a key description says of a key.
enum class KeyCheck {
    matches,
    mismatch,     // another key, another algorithm, or a damaged iv or mac
    unverifiable, // neither iv nor mac: no key can be told right or wrong
};

// Checks `key` against the description's mac of 32 zero bytes. An iv longer
// than 16 bytes counts by its first 16, as some clients write 32. Raises
// std::invalid_argument for an empty key.
KeyCheck checkKeyAgainstDescription(std::string_view key, const nlohmann::ordered_json& description);

} // namespace tessaly::platform::matrix::crypto
