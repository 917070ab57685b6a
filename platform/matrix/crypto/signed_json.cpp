#include "platform/matrix/crypto/signed_json.h"

#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/olm_support.h"

#include <stdexcept>

namespace tessaly::platform::matrix::crypto {

using namespace detail;

namespace {

using Json = nlohmann::ordered_json;

constexpr long long kLargestInteger = (1LL << 53) - 1;

long long canonicalInteger(long double value)
{
    const bool inRange = value >= -kLargestInteger && value <= kLargestInteger; // false for NaN
    if (!inRange || value != static_cast<long double>(static_cast<long long>(value)))
        throw std::invalid_argument("canonical JSON holds integers in [-(2^53)+1, 2^53-1] only");
    return static_cast<long long>(value);
}

// nlohmann::json keeps object members in a std::map, so its keys come out in
// byte order, which for UTF-8 is code point order.
nlohmann::json sorted(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::object: {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, member] : value.items())
            out[key] = sorted(member);
        return out;
    }
    case Json::value_t::array: {
        nlohmann::json out = nlohmann::json::array();
        for (const Json& element : value)
            out.push_back(sorted(element));
        return out;
    }
    case Json::value_t::number_integer:
        return canonicalInteger(static_cast<long double>(value.get<long long>()));
    case Json::value_t::number_unsigned:
        return canonicalInteger(static_cast<long double>(value.get<unsigned long long>()));
    case Json::value_t::number_float:
        return canonicalInteger(static_cast<long double>(value.get<double>()));
    case Json::value_t::string:
        return value.get<std::string>();
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::null:
        return nullptr;
    case Json::value_t::binary:
    case Json::value_t::discarded:
        break;
    }
    throw std::invalid_argument("canonical JSON has no form for this value");
}

Json signable(const Json& object)
{
    Json copy = object;
    copy.erase("signatures");
    copy.erase("unsigned");
    return copy;
}

std::string signatureKey(const std::string& keyId)
{
    return "ed25519:" + keyId;
}

const Json* member(const Json& object, const std::string& key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const std::string* findSignature(const Json& object, const std::string& userId, const std::string& keyId)
{
    const Json* signatures = member(object, "signatures");
    const Json* byUser = signatures ? member(*signatures, userId) : nullptr;
    const Json* signature = byUser ? member(*byUser, signatureKey(keyId)) : nullptr;
    return signature ? signature->get_ptr<const std::string*>() : nullptr;
}

} // namespace

std::string canonicalJson(const Json& value)
{
    return sorted(value).dump();
}

bool verifyEd25519(const std::string& publicKey, const std::string& message, const std::string& signature)
{
    const OlmHandle<::OlmUtility> utility =
        allocate(olm_utility_size(), olm_utility, [](::OlmUtility* object) { olm_clear_utility(object); });
    // libolm decodes the signature in place.
    WipedBuffer decoded(signature);
    // Any failure (a bad key, bad base64, a wrong signature) means not signed by that key.
    return olm_ed25519_verify(utility.get(), publicKey.data(), publicKey.size(), message.data(), message.size(),
                              decoded.data(), decoded.size())
           != olm_error();
}

void signJson(Json& object, const Ed25519Signer& sign, const std::string& userId, const std::string& keyId)
{
    if (!object.is_object())
        throw std::invalid_argument("only a JSON object can be signed");
    const std::string signature = sign(canonicalJson(signable(object)));
    object["signatures"][userId][signatureKey(keyId)] = signature;
}

void signJson(Json& object, const OlmAccountHolder& account, const std::string& userId, const std::string& keyId)
{
    signJson(object, [&account](std::string_view message) { return account.sign(message); }, userId, keyId);
}

bool hasValidSignature(const Json& object, const std::string& userId, const std::string& keyId,
                       const std::string& publicKey)
{
    const std::string* signature = findSignature(object, userId, keyId);
    if (!signature)
        return false;
    try {
        return verifyEd25519(publicKey, canonicalJson(signable(object)), *signature);
    } catch (const std::invalid_argument&) {
        return false;
    } catch (const nlohmann::json::exception&) {
        return false; // not valid UTF-8
    }
}

} // namespace tessaly::platform::matrix::crypto
