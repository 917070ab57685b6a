/*
 * Encrypts an attachment under a key and IV made for it alone, and decrypts it again after
 * checking its hash. Both directions run through the same CTR routine. The hash covers the
 * ciphertext, so it is taken after encryption and compared before decryption; CTR alone would turn
 * altered input into altered output without an error.
 */
#include "platform/crypto/attachment_cipher.h"

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/secure_random.h"
#include "platform/crypto/sha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace tessaly::platform::crypto {
namespace {

constexpr qsizetype kKeyBytes = 32;
constexpr qsizetype kIvBytes = 16;
constexpr qsizetype kNonceBytes = 8;

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// CTR mode is its own inverse. OpenSSL takes int lengths, so large
// attachments go in pieces.
QByteArray aes256Ctr(const QByteArray& input, const QByteArray& key, const QByteArray& iv)
{
    Context context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.constData());
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_ctr(), nullptr, keyBytes, ivBytes) != 1)
        throw CryptoError("AES-256-CTR set-up failed");
    QByteArray output(input.size(), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const unsigned char*>(input.constData());
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    constexpr qsizetype kChunk = std::numeric_limits<int>::max() / 2;
    // The context carries the counter and any partly used keystream block from one call to the
    // next, so the pieces join up as if passed at once.
    for (qsizetype offset = 0; offset < input.size(); offset += kChunk) {
        const int length = int(std::min(kChunk, input.size() - offset));
        int written = 0;
        if (EVP_EncryptUpdate(context.get(), out + offset, &written, in + offset, length) != 1 || written != length)
            throw CryptoError("AES-256-CTR failed");
    }
    return output;
}

} // namespace

EncryptedAttachment encryptAttachment(const QByteArray& plaintext)
{
    EncryptedAttachment attachment;
    attachment.key = randomBytes(kKeyBytes);
    // A zero counter half leaves 2^64 blocks before the counter could wrap.
    attachment.iv = randomBytes(kNonceBytes) + QByteArray(kIvBytes - kNonceBytes, '\0');
    attachment.ciphertext = aes256Ctr(plaintext, attachment.key, attachment.iv);
    attachment.sha256 = sha256(attachment.ciphertext);
    return attachment;
}

std::optional<QByteArray> decryptAttachment(const EncryptedAttachment& attachment)
{
    // OpenSSL reads 32 key bytes and 16 IV bytes from bare pointers, so shorter arrays must be
    // turned away first.
    if (attachment.key.size() != kKeyBytes || attachment.iv.size() != kIvBytes)
        return std::nullopt;
    const QByteArray digest = sha256(attachment.ciphertext);
    // The sizes are compared first because the byte comparison reads 32 bytes from both sides;
    // CRYPTO_memcmp takes the same time wherever they differ.
    if (attachment.sha256.size() != digest.size()
        || CRYPTO_memcmp(digest.constData(), attachment.sha256.constData(), std::size_t(digest.size())) != 0)
        return std::nullopt;
    return aes256Ctr(attachment.ciphertext, attachment.key, attachment.iv);
}

} // namespace tessaly::platform::crypto
