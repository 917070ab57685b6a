/*
 * Hashes the whole input in one OpenSSL call and offers the digest raw or as hexadecimal text, the
 * second built on the first.
 */
#include "platform/crypto/sha256.h"

#include "platform/crypto/crypto_error.h"

#include <openssl/evp.h>

namespace tessaly::platform::crypto {

QByteArray sha256(QByteArrayView data)
{
    QByteArray digest(32, Qt::Uninitialized);
    unsigned int length = 0;
    // OpenSSL reports the length it wrote; anything less than 32 would leave part of the digest
    // unset.
    if (EVP_Digest(data.data(), size_t(data.size()), reinterpret_cast<unsigned char*>(digest.data()), &length,
                   EVP_sha256(), nullptr)
            != 1
        || length != 32)
        throw CryptoError("SHA-256 failed");
    return digest;
}

QString sha256Hex(QByteArrayView data)
{
    return QString::fromLatin1(sha256(data).toHex());
}

} // namespace tessaly::platform::crypto
