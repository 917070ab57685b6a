#include "devserver/signed_json.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <memory>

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

} // namespace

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
