#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace tessaly::platform::matrix::crypto {

class OlmAccountHolder;
class PkDecryptionHolder;

// Key backup with m.megolm_backup.v1.curve25519-aes-sha2; the backup's
// decryption key is a PkDecryptionHolder.

// The session_data of a KeyBackupData, {ciphertext, mac, ephemeral}: the
// room key ({algorithm, forwarding_curve25519_key_chain, sender_key,
// sender_claimed_keys, session_key}) encrypted for the backup's public key.
nlohmann::ordered_json encryptBackupSessionData(const std::string& backupPublicKey,
                                                const nlohmann::ordered_json& roomKey);

// The room key back; throws OlmError(badMessage) when the data was made for
// another key, was altered or holds no JSON object (an altered ciphertext
// shows only that way, as the MAC does not cover it).
nlohmann::ordered_json decryptBackupSessionData(const PkDecryptionHolder& backupKey,
                                                const nlohmann::ordered_json& sessionData);

// The auth_data of a backup version, {public_key, signatures}, signed by this device.
nlohmann::ordered_json makeBackupAuthData(const std::string& backupPublicKey, const OlmAccountHolder& account,
                                          const std::string& userId, const std::string& deviceId);

// Whether auth_data names a public key and carries a valid signature by that device's ed25519 key.
bool backupAuthDataHasValidSignature(const nlohmann::ordered_json& authData, const std::string& userId,
                                     const std::string& deviceId, const std::string& deviceEd25519Key);

// Whether the private key belongs to the backup that auth_data describes.
bool backupKeyMatchesAuthData(const PkDecryptionHolder& backupKey, const nlohmann::ordered_json& authData);

} // namespace tessaly::platform::matrix::crypto
