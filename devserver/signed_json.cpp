#include "devserver/signed_json.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace tessaly::devserver {
namespace {

constexpr qsizetype kPublicKeyBytes = 32;
constexpr qsizetype kSignatureBytes = 64;

// Canonical JSON: members sorted by code point (nlohmann::json keeps them in a std::map, and UTF-8 byte order is
// code point order), no insignificant whitespace, UTF-8 unescaped.
std::string canonicalSignable(const Json& object)
{
    nlohmann::json sorted(object);
    sorted.erase("signatures");
    sorted.erase("unsigned");
    return sorted.dump();
}

QByteArray fromUnpaddedBase64(const std::string& text)
{
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

bool verifyEd25519(const QByteArray& publicKey, const std::string& message, const QByteArray& signature)
{
    if (publicKey.size() != kPublicKeyBytes || signature.size() != kSignatureBytes)
        return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.data()),
                                    static_cast<size_t>(publicKey.size())),
        EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size())
           == 1;
}

using KeyHolder = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

KeyHolder freshKey(int type)
{
    const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(type, nullptr),
                                                                             EVP_PKEY_CTX_free);
    EVP_PKEY* key = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &key) != 1)
        throw std::runtime_error("could not make a key pair");
    return KeyHolder(key, EVP_PKEY_free);
}

std::string toUnpaddedBase64(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::OmitTrailingEquals).toStdString();
}

std::string publicKeyOf(const KeyHolder& key)
{
    QByteArray bytes(kPublicKeyBytes, Qt::Uninitialized);
    size_t length = static_cast<size_t>(bytes.size());
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(bytes.data()), &length) != 1)
        throw std::runtime_error("could not read a public key");
    return toUnpaddedBase64(bytes.left(static_cast<qsizetype>(length)));
}

std::string signatureOf(const KeyHolder& key, const std::string& message)
{
    QByteArray signature(kSignatureBytes, Qt::Uninitialized);
    size_t length = static_cast<size_t>(signature.size());
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                          reinterpret_cast<const unsigned char*>(message.data()), message.size())
               != 1)
        throw std::runtime_error("could not sign");
    return toUnpaddedBase64(signature.left(static_cast<qsizetype>(length)));
}

Json deviceKeysSignedBy(const KeyHolder& signing, const std::string& userId, const std::string& deviceId)
{
    const KeyHolder identity = freshKey(EVP_PKEY_X25519);
    Json keys = {{"user_id", userId},
                 {"device_id", deviceId},
                 {"algorithms", {"m.olm.v1.curve25519-aes-sha2", "m.megolm.v1.aes-sha2"}},
                 {"keys",
                  {{"curve25519:" + deviceId, publicKeyOf(identity)}, {"ed25519:" + deviceId, publicKeyOf(signing)}}}};
    keys["signatures"][userId]["ed25519:" + deviceId] = signatureOf(signing, canonicalSignable(keys));
    return keys;
}

} // namespace

Json inventedDeviceKeys(const std::string& userId, const std::string& deviceId)
{
    return deviceKeysSignedBy(freshKey(EVP_PKEY_ED25519), userId, deviceId);
}

InventedDevice inventedDeviceWithFallbackKey(const std::string& userId, const std::string& deviceId)
{
    const KeyHolder signing = freshKey(EVP_PKEY_ED25519);
    Json fallback = {{"key", publicKeyOf(freshKey(EVP_PKEY_X25519))}, {"fallback", true}};
    fallback["signatures"][userId]["ed25519:" + deviceId] = signatureOf(signing, canonicalSignable(fallback));
    return {deviceKeysSignedBy(signing, userId, deviceId), "signed_curve25519:AAAAFB", std::move(fallback)};
}

bool verifiesSignature(const Json& object, const std::string& publicKey, const std::string& signature)
{
    if (!object.is_object())
        return false;
    std::string message;
    try {
        message = canonicalSignable(object);
    } catch (const nlohmann::json::exception&) {
        return false; // not valid UTF-8
    }
    return verifyEd25519(fromUnpaddedBase64(publicKey), message, fromUnpaddedBase64(signature));
}

bool hasValidSignature(const Json& object, const std::string& userId, const std::string& keyId,
                       const std::string& publicKey)
{
    const auto signatures = object.find("signatures");
    if (signatures == object.end() || !signatures->is_object())
        return false;
    const auto byUser = signatures->find(userId);
    if (byUser == signatures->end() || !byUser->is_object())
        return false;
    const auto signature = byUser->find(keyId);
    return signature != byUser->end() && signature->is_string()
           && verifiesSignature(object, publicKey, signature->get<std::string>());
}

} // namespace tessaly::devserver
