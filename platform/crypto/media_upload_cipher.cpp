/*
 * Binds the shared AES-GCM functions to one key of checked length, drawing a new random IV for
 * each sealing and returning it beside the ciphertext, since opening needs both.
 */
#include "platform/crypto/media_upload_cipher.h"

#include "platform/crypto/aes_gcm.h"
#include "platform/crypto/secure_random.h"

namespace tessaly::platform::crypto {

CipherKeyError::CipherKeyError(qsizetype length)
    : std::invalid_argument("Khoá AES-256 phải dài đúng 32 byte"), length_(length)
{
}

MediaUploadCipher MediaUploadCipher::fromKeyBytes(const QByteArray& keyBytes)
{
    if (keyBytes.size() != kKeyLength)
        throw CipherKeyError(keyBytes.size());
    return MediaUploadCipher(keyBytes);
}

QByteArray MediaUploadCipher::generateKeyBytes()
{
    return randomBytes(kKeyLength);
}

MediaUploadSealed MediaUploadCipher::seal(QByteArrayView plaintext) const
{
    // GCM loses its protection when an IV repeats under one key, so each call draws its own.
    QByteArray iv = randomBytes(kIvLength);
    QByteArray ciphertext = aes256GcmEncrypt(key_, iv, plaintext);
    return MediaUploadSealed{std::move(iv), std::move(ciphertext)};
}

std::optional<QByteArray> MediaUploadCipher::open(const MediaUploadSealed& sealed) const
{
    if (sealed.iv.size() != kIvLength)
        return std::nullopt;
    // Decryption can still raise CryptoError when no context can be allocated; the caller gets
    // nothing in that case too.
    try {
        return aes256GcmDecrypt(key_, sealed.iv, sealed.ciphertext);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tessaly::platform::crypto
