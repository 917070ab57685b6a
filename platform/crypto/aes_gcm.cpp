/*
 * Seals and opens byte arrays with AES-256-GCM through OpenSSL's EVP calls. Both directions share
 * one path: a context is keyed, the data runs through it in pieces, and the final call computes or
 * checks the tag. The sealed form is the ciphertext followed by the tag, so 100 bytes of plaintext
 * become 116. A failed encryption raises CryptoError; a failed decryption returns nothing, unless
 * no context could be allocated, which raises in both.
 */
#include "platform/crypto/aes_gcm.h"

#include "platform/crypto/crypto_error.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace tessaly::platform::crypto {
namespace {

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes(QByteArrayView view)
{
    return reinterpret_cast<const unsigned char*>(view.data());
}

unsigned char* bytes(QByteArray& array)
{
    return reinterpret_cast<unsigned char*>(array.data());
}

// A context keyed for one direction; null when OpenSSL refuses the key or IV.
Context start(QByteArrayView key, QByteArrayView iv, bool encrypt)
{
    Context context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        throw CryptoError("no cipher context");
    const int ivLength = int(iv.size());
    // The IV length has to be set after the cipher is chosen and before the IV is loaded, hence
    // two initialisations; the -1 in the second keeps the direction set by the first.
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt ? 1 : 0) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, ivLength, nullptr) != 1
        || EVP_CipherInit_ex(context.get(), nullptr, nullptr, bytes(key), bytes(iv), -1) != 1)
        return Context(nullptr, &EVP_CIPHER_CTX_free);
    return context;
}

// OpenSSL takes int lengths; feed larger inputs in pieces.
bool update(EVP_CIPHER_CTX* context, QByteArrayView in, unsigned char* out)
{
    constexpr qsizetype kChunk = std::numeric_limits<int>::max() / 2;
    for (qsizetype offset = 0; offset < in.size(); offset += kChunk) {
        const int length = int(std::min(kChunk, in.size() - offset));
        int written = 0;
        // GCM yields as many bytes as it takes in, so one offset serves both buffers and any other
        // count is a failure.
        if (EVP_CipherUpdate(context, out + offset, &written, bytes(in) + offset, length) != 1 || written != length)
            return false;
    }
    return true;
}

} // namespace

QByteArray aes256GcmEncrypt(QByteArrayView key, QByteArrayView iv, QByteArrayView plaintext)
{
    const Context context = start(key, iv, true);
    QByteArray sealed(plaintext.size() + kAesGcmTagLength, Qt::Uninitialized);
    int finalLength = 0;
    // The tag can be read only after the final call, which adds no bytes in GCM, so the tag goes
    // right behind the ciphertext.
    if (!context || !update(context.get(), plaintext, bytes(sealed))
        || EVP_CipherFinal_ex(context.get(), bytes(sealed) + plaintext.size(), &finalLength) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, int(kAesGcmTagLength),
                               bytes(sealed) + plaintext.size())
            != 1)
        throw CryptoError("AES-256-GCM encryption failed");
    return sealed;
}

std::optional<QByteArray> aes256GcmDecrypt(QByteArrayView key, QByteArrayView iv, QByteArrayView sealed)
{
    // Exactly 16 bytes is accepted: a tag over an empty plaintext.
    if (sealed.size() < kAesGcmTagLength)
        return std::nullopt;
    const Context context = start(key, iv, false);
    if (!context)
        return std::nullopt;
    const QByteArrayView ciphertext = sealed.first(sealed.size() - kAesGcmTagLength);
    QByteArray tag = sealed.last(kAesGcmTagLength).toByteArray();
    QByteArray plaintext(ciphertext.size(), Qt::Uninitialized);
    int finalLength = 0;
    // The plaintext is unverified until the final call has compared the tag, so it must not leave
    // this function earlier.
    if (!update(context.get(), ciphertext, bytes(plaintext))
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, int(kAesGcmTagLength), tag.data()) != 1
        || EVP_CipherFinal_ex(context.get(), bytes(plaintext) + ciphertext.size(), &finalLength) != 1)
        return std::nullopt;
    return plaintext;
}

} // namespace tessaly::platform::crypto
