/*
 * Holds the client's half of an encrypted secret transfer, built on OpenSSL. The constructor makes
 * a Diffie-Hellman key pair and keeps the public value for the peer; agree combines the peer's
 * value with the private key and derives the AES key; open then decrypts with that key. Call them
 * in that order: open gives nullopt until agree has succeeded. Failures show as an empty public
 * key, false or nullopt, not as exceptions. Buffers with key material are wiped before they are
 * freed.
 */
#include "platform/plugins/desktop/secret_transfer_session.h"

#include <QMessageAuthenticationCode>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/dh.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

namespace tessaly::plugins {
namespace {

constexpr int kTransferKeyBytes = 16;
constexpr int kBlockBytes = 16;

// Makes an OpenSSL free function part of the deleter's type, so these unique_ptrs need not store a
// function pointer.
template <typename T, void (*Free)(T*)>
struct Freeing {
    void operator()(T* pointer) const { Free(pointer); }
};
using Bignum = std::unique_ptr<BIGNUM, Freeing<BIGNUM, BN_free>>;
using PKey = std::unique_ptr<EVP_PKEY, Freeing<EVP_PKEY, EVP_PKEY_free>>;
using PKeyContext = std::unique_ptr<EVP_PKEY_CTX, Freeing<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Freeing<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Freeing<OSSL_PARAM, OSSL_PARAM_free>>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, Freeing<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;

// The group's parameters, with the public value when one is given.
PKey groupKey(const BIGNUM* publicValue)
{
    // Passing null asks for a newly allocated number, owned here. The builder keeps only pointers
    // to the numbers pushed into it, so they must live until OSSL_PARAM_BLD_to_param has run.
    const Bignum prime(BN_get_rfc2409_prime_1024(nullptr));
    const Bignum generator(BN_new());
    const ParamBuilder builder(OSSL_PARAM_BLD_new());
    if (!prime || !generator || !builder || !BN_set_word(generator.get(), 2)
        || !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_FFC_P, prime.get())
        || !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_FFC_G, generator.get())
        || (publicValue && !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_PUB_KEY, publicValue)))
        return nullptr;
    const Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    const PKeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "DH", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0
        || EVP_PKEY_fromdata(context.get(), &key, publicValue ? EVP_PKEY_PUBLIC_KEY : EVP_PKEY_KEY_PARAMETERS,
                             params.get())
               <= 0)
        return nullptr;
    return PKey(key);
}

// Big-endian without leading zero bytes: 256 becomes the two bytes 01 00.
QByteArray bytesOf(const BIGNUM* value)
{
    QByteArray bytes(BN_num_bytes(value), Qt::Uninitialized);
    BN_bn2bin(value, reinterpret_cast<unsigned char*>(bytes.data()));
    return bytes;
}

// clear() alone would release the memory with its old contents still in it.
void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}

} // namespace

// Defined here so that the header needs no OpenSSL types.
struct SecretTransferSession::Keys {
    PKey own;
};

SecretTransferSession::SecretTransferSession() : keys_(std::make_unique<Keys>())
{
    const PKey group = groupKey(nullptr);
    const PKeyContext context(group ? EVP_PKEY_CTX_new_from_pkey(nullptr, group.get(), nullptr) : nullptr);
    EVP_PKEY* own = nullptr;
    // On failure publicKey_ stays empty, which is how the caller finds out, and agree refuses
    // because there is no own key.
    if (!context || EVP_PKEY_keygen_init(context.get()) <= 0 || EVP_PKEY_generate(context.get(), &own) <= 0)
        return;
    keys_->own.reset(own);
    // Starting from null makes OpenSSL allocate the number, so it has to be freed below.
    BIGNUM* publicValue = nullptr;
    if (EVP_PKEY_get_bn_param(own, OSSL_PKEY_PARAM_PUB_KEY, &publicValue) <= 0)
        return;
    publicKey_ = bytesOf(publicValue);
    BN_free(publicValue);
}

SecretTransferSession::~SecretTransferSession()
{
    wipe(transferKey_);
}

bool SecretTransferSession::agree(const QByteArray& peerPublicKey)
{
    if (!keys_->own || peerPublicKey.isEmpty())
        return false;
    const Bignum peerValue(BN_bin2bn(reinterpret_cast<const unsigned char*>(peerPublicKey.constData()),
                                     static_cast<int>(peerPublicKey.size()), nullptr));
    const PKey peer = peerValue ? groupKey(peerValue.get()) : nullptr;
    const PKeyContext context(peer ? EVP_PKEY_CTX_new_from_pkey(nullptr, keys_->own.get(), nullptr) : nullptr);
    // Padded to the prime's length, as the service pads its side.
    std::size_t length = 0;
    // The derive call without a buffer only reports the size needed, 128 bytes for this 1024-bit
    // prime. Without padding, a shared secret with leading zero bytes would come out shorter and
    // lead to a different AES key than the peer's.
    if (!context || EVP_PKEY_derive_init(context.get()) <= 0 || EVP_PKEY_derive_set_peer(context.get(), peer.get()) <= 0
        || EVP_PKEY_CTX_set_dh_pad(context.get(), 1) <= 0 || EVP_PKEY_derive(context.get(), nullptr, &length) <= 0)
        return false;
    QByteArray shared(static_cast<qsizetype>(length), Qt::Uninitialized);
    if (EVP_PKEY_derive(context.get(), reinterpret_cast<unsigned char*>(shared.data()), &length) <= 0) {
        wipe(shared);
        return false;
    }
    shared.resize(static_cast<qsizetype>(length));
    // HKDF-SHA256 without salt or info: one block is enough for the 16 bytes.
    QByteArray pseudoRandom =
        QMessageAuthenticationCode::hash(shared, QByteArray(32, '\0'), QCryptographicHash::Sha256);
    // HKDF's expand step: the first block is an HMAC over the counter byte 1 alone, as info is
    // empty. It gives 32 bytes, of which the first 16 become the key.
    QByteArray block = QMessageAuthenticationCode::hash(QByteArray(1, '\x01'), pseudoRandom, QCryptographicHash::Sha256);
    // Clears the key of an earlier agreement when agree is called again.
    wipe(transferKey_);
    transferKey_ = block.left(kTransferKeyBytes);
    wipe(block);
    wipe(pseudoRandom);
    wipe(shared);
    return true;
}

std::optional<QByteArray> SecretTransferSession::open(const QByteArray& iv, const QByteArray& cipherText) const
{
    // CBC with padding yields whole blocks only: 32 bytes pass, 20 are refused.
    if (transferKey_.size() != kTransferKeyBytes || iv.size() != kBlockBytes || cipherText.isEmpty()
        || cipherText.size() % kBlockBytes != 0)
        return std::nullopt;
    const CipherContext context(EVP_CIPHER_CTX_new());
    // OpenSSL may need up to one block more than the input while decrypting.
    QByteArray plain(cipherText.size() + kBlockBytes, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    const auto* key = reinterpret_cast<const unsigned char*>(transferKey_.constData());
    const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.constData());
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    // The order matters: the final call checks the padding and writes after what the update wrote.
    const bool opened = context && EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key, ivBytes) > 0
                        && EVP_DecryptUpdate(context.get(), out, &written,
                                             reinterpret_cast<const unsigned char*>(cipherText.constData()),
                                             static_cast<int>(cipherText.size()))
                               > 0
                        && EVP_DecryptFinal_ex(context.get(), out + written, &last) > 0;
    if (!opened) {
        // Part of the plaintext may already have been written when the final step fails.
        wipe(plain);
        return std::nullopt;
    }
    // An 11-byte secret arrives as 16 bytes; the padding is dropped and 11 remain.
    plain.resize(written + last);
    return plain;
}

} // namespace tessaly::plugins
