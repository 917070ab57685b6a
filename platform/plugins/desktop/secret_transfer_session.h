#pragma once

#include <QByteArray>
#include <memory>
#include <optional>

namespace tessaly::plugins {

// The client's side of the Secret Service's "dh-ietf1024-sha256-aes128-cbc-pkcs7" transfer: a
// Diffie-Hellman exchange over the 1024-bit group of RFC 2409, an AES-128 key drawn from the
// shared secret by HKDF-SHA256, and secrets sent in AES-128-CBC with PKCS#7 padding.
class SecretTransferSession {
public:
    SecretTransferSession();
    ~SecretTransferSession();
    SecretTransferSession(const SecretTransferSession&) = delete;
    SecretTransferSession& operator=(const SecretTransferSession&) = delete;

    // The big-endian public value to send; empty when no key pair could be made.
    QByteArray publicKey() const { return publicKey_; }
    // Agrees on the transfer key with the peer's public value; false when it is not a valid one.
    bool agree(const QByteArray& peerPublicKey);
    // The plaintext of a secret sent with that IV; none when it does not decrypt.
    std::optional<QByteArray> open(const QByteArray& iv, const QByteArray& cipherText) const;

private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
    QByteArray publicKey_;
    QByteArray transferKey_;
};

} // namespace tessaly::plugins
