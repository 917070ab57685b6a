#pragma once

#include <QByteArray>
#include <optional>

namespace tessaly::platform::crypto {

// An attachment encrypted for a Matrix room: AES-256-CTR under a fresh key
// and counter block, with the SHA-256 of the ciphertext for the receiver.
struct EncryptedAttachment {
    QByteArray ciphertext;
    QByteArray key;    // 32 bytes
    QByteArray iv;     // 16 bytes: 8 random, then a zero counter
    QByteArray sha256; // of the ciphertext
};

// Raises CryptoError when OpenSSL or the random source fails.
EncryptedAttachment encryptAttachment(const QByteArray& plaintext);
// Nothing when the hash does not match or the key or IV has the wrong length.
std::optional<QByteArray> decryptAttachment(const EncryptedAttachment& attachment);

} // namespace tessaly::platform::crypto
