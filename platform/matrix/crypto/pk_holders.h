#pragma once

#include "platform/matrix/crypto/olm_handle.h"

#include <cstddef>
#include <string>
#include <string_view>

struct OlmPkEncryption;
struct OlmPkDecryption;

namespace tessaly::platform::matrix::crypto {

// A message for a curve25519 public key (libolm's PK encryption), all unpadded base64.
struct PkMessage {
    std::string ciphertext;
    std::string mac;
    std::string ephemeral;
};

// Encrypts messages for one recipient public key.
class PkEncryptionHolder {
public:
    // Throws OlmError when the key is shorter than a curve25519 key in base64.
    explicit PkEncryptionHolder(const std::string& recipientKey);

    PkMessage encrypt(std::string_view plaintext);

private:
    OlmHandle<::OlmPkEncryption> handle_;
};

// A curve25519 key pair that decrypts PK messages.
class PkDecryptionHolder {
public:
    static PkDecryptionHolder generate();
    // Throws std::invalid_argument unless the key has privateKeyLength() bytes.
    static PkDecryptionHolder fromPrivateKey(std::string_view privateKey);
    static std::size_t privateKeyLength();

    const std::string& publicKey() const { return publicKey_; }
    // The raw private key bytes.
    std::string privateKey() const;
    // Throws OlmError(badMessage) when the message was made for another key,
    // its MAC or ephemeral key was altered or its ciphertext is no whole AES
    // blocks. The MAC does not cover the ciphertext: an altered ciphertext may
    // decrypt to garbage.
    std::string decrypt(const PkMessage& message) const;

private:
    PkDecryptionHolder();
    OlmHandle<::OlmPkDecryption> handle_;
    std::string publicKey_;
};

} // namespace tessaly::platform::matrix::crypto
