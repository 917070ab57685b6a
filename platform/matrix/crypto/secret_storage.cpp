#include "platform/matrix/crypto/secret_storage.h"

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/secure_random.h"
#include "platform/matrix/crypto/unpadded_base64.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace tessaly::platform::matrix::crypto {
namespace {

using platform::crypto::CryptoError;

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kIvBytes = 16;
constexpr std::size_t kMacBytes = 32;
constexpr std::size_t kCheckBytes = 32; // the zeros a key description's MAC covers

// The AES and HMAC keys for one secret name; wiped when they go.
struct SecretKeys {
    std::array<unsigned char, kKeyBytes> aes{};
    std::array<unsigned char, kKeyBytes> mac{};

    SecretKeys() = default;
    SecretKeys(const SecretKeys&) = delete;
    SecretKeys& operator=(const SecretKeys&) = delete;
    ~SecretKeys()
    {
        OPENSSL_cleanse(aes.data(), aes.size());
        OPENSSL_cleanse(mac.data(), mac.size());
    }
};

void requireKey(std::string_view key)
{
    if (key.empty())
        throw std::invalid_argument("secret storage key is empty");
    if (key.size() > std::size_t(INT_MAX))
        throw std::invalid_argument("secret storage key is too long");
}

const unsigned char* bytesOf(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// HKDF-SHA-256 with 32 zero bytes of salt and the name as info: 64 bytes,
// the AES key then the HMAC key.
void deriveKeys(std::string_view key, std::string_view name, SecretKeys& keys)
{
    using Context = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;
    Context context(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr), &EVP_PKEY_CTX_free);
    const std::array<unsigned char, 32> salt{};
    std::array<unsigned char, 2 * kKeyBytes> out{};
    std::size_t length = out.size();
    const bool ok = context && name.size() <= std::size_t(INT_MAX) && EVP_PKEY_derive_init(context.get()) == 1
        && EVP_PKEY_CTX_set_hkdf_md(context.get(), EVP_sha256()) == 1
        && EVP_PKEY_CTX_set1_hkdf_salt(context.get(), salt.data(), int(salt.size())) == 1
        && EVP_PKEY_CTX_set1_hkdf_key(context.get(), bytesOf(key), int(key.size())) == 1
        && (name.empty() || EVP_PKEY_CTX_add1_hkdf_info(context.get(), bytesOf(name), int(name.size())) == 1)
        && EVP_PKEY_derive(context.get(), out.data(), &length) == 1 && length == out.size();
    if (ok) {
        std::copy(out.begin(), out.begin() + kKeyBytes, keys.aes.begin());
        std::copy(out.begin() + kKeyBytes, out.end(), keys.mac.begin());
    }
    OPENSSL_cleanse(out.data(), out.size());
    if (!ok)
        throw CryptoError("HKDF-SHA-256 failed");
}

// CTR mode is its own inverse.
std::string aes256Ctr(const SecretKeys& keys, std::string_view iv, std::string_view input)
{
    if (input.size() > std::size_t(INT_MAX))
        throw std::invalid_argument("secret is too long");
    using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
    Context context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_ctr(), nullptr, keys.aes.data(), bytesOf(iv)) != 1)
        throw CryptoError("AES-256-CTR set-up failed");
    std::string output(input.size(), '\0');
    int written = 0;
    if (!input.empty()
        && (EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(output.data()), &written,
                              bytesOf(input), int(input.size()))
                != 1
            || std::size_t(written) != input.size()))
        throw CryptoError("AES-256-CTR failed");
    return output;
}

std::string hmacSha256(const SecretKeys& keys, std::string_view data)
{
    std::string mac(kMacBytes, '\0');
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), keys.mac.data(), int(keys.mac.size()), bytesOf(data), data.size(),
              reinterpret_cast<unsigned char*>(mac.data()), &length)
        || length != kMacBytes)
        throw CryptoError("HMAC-SHA-256 failed");
    return mac;
}

bool sameBytes(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// 16 random bytes with bit 63 (the top bit of byte 8) cleared, so the low
// half of the counter block cannot overflow into the high half whichever
// way an AES-CTR implementation counts.
std::string freshIv()
{
    const QByteArray random = platform::crypto::randomBytes(qsizetype(kIvBytes));
    std::string iv(random.constData(), std::size_t(random.size()));
    iv[8] = static_cast<char>(static_cast<unsigned char>(iv[8]) & 0x7F);
    return iv;
}

struct Sealed {
    std::string ciphertext;
    std::string mac;
};

Sealed seal(std::string_view key, std::string_view name, std::string_view iv, std::string_view plaintext)
{
    SecretKeys keys;
    deriveKeys(key, name, keys);
    Sealed sealed{aes256Ctr(keys, iv, plaintext), {}};
    sealed.mac = hmacSha256(keys, sealed.ciphertext);
    return sealed;
}

// A base64 member of the given decoded length (any length when 0).
std::optional<std::string> bytesMember(const nlohmann::ordered_json& object, const char* name, std::size_t length)
{
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    auto bytes = decodeBase64(it->get_ref<const std::string&>());
    if (!bytes || (length != 0 && bytes->size() != length))
        return std::nullopt;
    return bytes;
}

} // namespace

nlohmann::ordered_json encryptSecret(std::string_view key, std::string_view secretName, std::string_view secret)
{
    requireKey(key);
    const std::string iv = freshIv();
    const Sealed sealed = seal(key, secretName, iv, secret);
    return nlohmann::ordered_json{
        {"iv", encodeUnpaddedBase64(iv)},
        {"ciphertext", encodeUnpaddedBase64(sealed.ciphertext)},
        {"mac", encodeUnpaddedBase64(sealed.mac)},
    };
}

std::string decryptSecret(std::string_view key, std::string_view secretName, const nlohmann::ordered_json& encrypted)
{
    using Kind = SecretStorageError::Kind;
    requireKey(key);
    if (!encrypted.is_object())
        throw SecretStorageError(Kind::malformed, "encrypted secret is not an object");
    const auto iv = bytesMember(encrypted, "iv", kIvBytes);
    if (!iv)
        throw SecretStorageError(Kind::malformed, "encrypted secret has no 16-byte base64 iv");
    const auto ciphertext = bytesMember(encrypted, "ciphertext", 0);
    if (!ciphertext)
        throw SecretStorageError(Kind::malformed, "encrypted secret has no base64 ciphertext");
    const auto mac = bytesMember(encrypted, "mac", kMacBytes);
    if (!mac)
        throw SecretStorageError(Kind::malformed, "encrypted secret has no 32-byte base64 mac");

    SecretKeys keys;
    deriveKeys(key, secretName, keys);
    if (!sameBytes(hmacSha256(keys, *ciphertext), *mac))
        throw SecretStorageError(Kind::badMac, "the secret's MAC does not match: wrong key, or altered data");
    return aes256Ctr(keys, *iv, *ciphertext);
}

nlohmann::ordered_json makeKeyDescription(std::string_view key, const std::optional<Pbkdf2Parameters>& passphrase)
{
    requireKey(key);
    if (passphrase)
        validatePbkdf2Parameters(*passphrase);
    const std::string iv = freshIv();
    const Sealed check = seal(key, "", iv, std::string(kCheckBytes, '\0'));
    nlohmann::ordered_json description{
        {"algorithm", kSecretStorageAlgorithm},
        {"iv", encodeUnpaddedBase64(iv)},
        {"mac", encodeUnpaddedBase64(check.mac)},
    };
    if (passphrase)
        description["passphrase"] = toJson(*passphrase);
    return description;
}

KeyCheck checkKeyAgainstDescription(std::string_view key, const nlohmann::ordered_json& description)
{
    requireKey(key);
    if (!description.is_object())
        return KeyCheck::mismatch;
    const auto algorithm = description.find("algorithm");
    if (algorithm == description.end() || !algorithm->is_string()
        || algorithm->get_ref<const std::string&>() != kSecretStorageAlgorithm)
        return KeyCheck::mismatch;
    const auto present = [&](const char* name) {
        const auto it = description.find(name);
        return it != description.end() && !it->is_null();
    };
    if (!present("iv") && !present("mac"))
        return KeyCheck::unverifiable;
    const auto iv = bytesMember(description, "iv", 0);
    const auto mac = bytesMember(description, "mac", kMacBytes);
    if (!iv || iv->size() < kIvBytes || !mac)
        return KeyCheck::mismatch;
    const std::string check = seal(key, "", iv->substr(0, kIvBytes), std::string(kCheckBytes, '\0')).mac;
    return sameBytes(check, *mac) ? KeyCheck::matches : KeyCheck::mismatch;
}

} // namespace tessaly::platform::matrix::crypto
