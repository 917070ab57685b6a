#include "platform/matrix/crypto/pk_holders.h"

#include "platform/matrix/crypto/olm_support.h"

#include <olm/pk.h>

#include <stdexcept>

// detail::checked finds these by argument-dependent lookup, which searches
// the global namespace of libolm's types.
static const char* lastErrorName(const ::OlmPkEncryption* object)
{
    return olm_pk_encryption_last_error(object);
}

static const char* lastErrorName(const ::OlmPkDecryption* object)
{
    return olm_pk_decryption_last_error(object);
}

namespace tessaly::platform::matrix::crypto {
using namespace detail;

namespace {

constexpr std::size_t kAesBlockLength = 16;

OlmError unreadableMessage(std::string libraryCode, const std::string& reason)
{
    return OlmError(OlmError::Kind::badMessage, OlmError::Recovery::requestKeys, std::move(libraryCode),
                    "a PK message does not decrypt: " + reason);
}

} // namespace

PkEncryptionHolder::PkEncryptionHolder(const std::string& recipientKey)
    : handle_(allocate(olm_pk_encryption_size(), olm_pk_encryption,
                       [](::OlmPkEncryption* object) { olm_clear_pk_encryption(object); }))
{
    ::OlmPkEncryption* raw = handle_.get();
    checked(raw, olm_pk_encryption_set_recipient_key(raw, recipientKey.data(), recipientKey.size()));
}

PkMessage PkEncryptionHolder::encrypt(std::string_view plaintext)
{
    ::OlmPkEncryption* raw = handle_.get();
    PkMessage message{std::string(olm_pk_ciphertext_length(raw, plaintext.size()), '\0'),
                      std::string(olm_pk_mac_length(raw), '\0'), std::string(olm_pk_key_length(), '\0')};
    WipedBuffer random = randomBuffer(olm_pk_encrypt_random_length(raw));
    checked(raw, olm_pk_encrypt(raw, plaintext.data(), plaintext.size(), message.ciphertext.data(),
                                message.ciphertext.size(), message.mac.data(), message.mac.size(),
                                message.ephemeral.data(), message.ephemeral.size(), random.data(), random.size()));
    return message;
}

PkDecryptionHolder::PkDecryptionHolder()
    : handle_(allocate(olm_pk_decryption_size(), olm_pk_decryption,
                       [](::OlmPkDecryption* object) { olm_clear_pk_decryption(object); }))
{
}

PkDecryptionHolder PkDecryptionHolder::generate()
{
    WipedBuffer random = randomBuffer(privateKeyLength());
    return fromPrivateKey(std::string_view(reinterpret_cast<const char*>(random.data()), random.size()));
}

PkDecryptionHolder PkDecryptionHolder::fromPrivateKey(std::string_view privateKey)
{
    // libolm would silently use the first bytes of a longer key.
    if (privateKey.size() != privateKeyLength())
        throw std::invalid_argument("a curve25519 private key has " + std::to_string(privateKeyLength()) + " bytes");
    PkDecryptionHolder holder;
    ::OlmPkDecryption* raw = holder.handle_.get();
    // libolm fills the whole buffer and returns 0, not the length.
    holder.publicKey_.assign(olm_pk_key_length(), '\0');
    checked(raw, olm_pk_key_from_private(raw, holder.publicKey_.data(), holder.publicKey_.size(), privateKey.data(),
                                         privateKey.size()));
    return holder;
}

std::size_t PkDecryptionHolder::privateKeyLength()
{
    return olm_pk_private_key_length();
}

std::string PkDecryptionHolder::privateKey() const
{
    ::OlmPkDecryption* raw = handle_.get();
    return readOut(raw, privateKeyLength(),
                   [&](std::uint8_t* out, std::size_t size) { return olm_pk_get_private_key(raw, out, size); });
}

std::string PkDecryptionHolder::decrypt(const PkMessage& message) const
{
    ::OlmPkDecryption* raw = handle_.get();
    // The decoded ciphertext length, olm_error() when no base64 has that length.
    const std::size_t maxLength = olm_pk_max_plaintext_length(raw, message.ciphertext.size());
    // The MAC covers no ciphertext (the algorithm MACs an empty string), so
    // libolm's AES-CBC step gets any ciphertext and reads out of bounds
    // unless it is whole blocks.
    if (maxLength == olm_error() || maxLength == 0 || maxLength % kAesBlockLength != 0)
        throw unreadableMessage({}, "the ciphertext is no whole number of AES blocks");
    // libolm decodes the ciphertext in place.
    WipedBuffer ciphertext(message.ciphertext);
    WipedBuffer plaintext(maxLength);
    const std::size_t length =
        olm_pk_decrypt(raw, message.ephemeral.data(), message.ephemeral.size(), message.mac.data(), message.mac.size(),
                       ciphertext.data(), ciphertext.size(), plaintext.data(), plaintext.size());
    if (length == olm_error()) {
        const std::string code = olm_pk_decryption_last_error(raw);
        throw unreadableMessage(code, code);
    }
    return plaintext.str(length);
}

} // namespace tessaly::platform::matrix::crypto
