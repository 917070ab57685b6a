#include "platform/matrix/crypto/cross_signing.h"

#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/signed_json.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "platform/matrix/crypto/wiped_string.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

const std::string kEd25519Prefix = "ed25519:";

// The object as keys/signatures/upload takes it: with no signature but the new one.
Json signedAlone(const PkSigning& signing, const std::string& userId, Json object)
{
    object.erase("signatures");
    object.erase("unsigned");
    signJsonWith(signing, userId, object);
    return object;
}

} // namespace

const char* usageName(KeyUsage usage)
{
    switch (usage) {
    case KeyUsage::master:
        return "master";
    case KeyUsage::selfSigning:
        return "self_signing";
    case KeyUsage::userSigning:
        return "user_signing";
    }
    return "";
}

bool hasUsage(const Json& keyObject, KeyUsage usage)
{
    if (!keyObject.is_object())
        return false;
    const auto it = keyObject.find("usage");
    if (it == keyObject.end() || !it->is_array())
        return false;
    return std::any_of(it->begin(), it->end(), [&](const Json& entry) { return entry == usageName(usage); });
}

std::string crossSigningPublicKeyOf(const Json& keyObject)
{
    const Json& keys = objectOf(keyObject, "keys");
    if (keys.size() != 1)
        return {};
    const auto entry = keys.begin();
    const std::string key = entry->is_string() ? entry->get<std::string>() : std::string();
    return entry.key() == kEd25519Prefix + key ? key : std::string();
}

void signJsonWith(const PkSigning& signing, const std::string& userId, Json& object)
{
    signJson(object, [&signing](std::string_view message) { return signing.sign(message); }, userId,
             signing.publicKey());
}

std::string exportSeed(const PkSigning& signing)
{
    const WipedString seed(signing.seed());
    return encodeUnpaddedBase64(seed.str());
}

PkSigning importSeed(std::string_view unpaddedBase64)
{
    std::optional<std::string> decoded = decodeBase64(unpaddedBase64);
    if (!decoded)
        throw std::invalid_argument("a signing key seed is not base64");
    const WipedString seed(std::move(*decoded));
    return PkSigning::fromSeed(seed.str());
}

CrossSigningKeys CrossSigningKeys::generate(std::string userId)
{
    return CrossSigningKeys(std::move(userId), PkSigning::generate(), PkSigning::generate(), PkSigning::generate());
}

CrossSigningKeys::CrossSigningKeys(std::string userId, PkSigning master, PkSigning selfSigning,
                                   PkSigning userSigning)
    : userId_(std::move(userId)), master_(std::move(master)), selfSigning_(std::move(selfSigning)),
      userSigning_(std::move(userSigning))
{
}

const PkSigning& CrossSigningKeys::key(KeyUsage usage) const
{
    switch (usage) {
    case KeyUsage::selfSigning:
        return selfSigning_;
    case KeyUsage::userSigning:
        return userSigning_;
    case KeyUsage::master:
        break;
    }
    return master_;
}

Json CrossSigningKeys::keyObject(KeyUsage usage) const
{
    const std::string& publicKey = key(usage).publicKey();
    return Json{{"user_id", userId_},
                {"usage", Json::array({usageName(usage)})},
                {"keys", {{kEd25519Prefix + publicKey, publicKey}}}};
}

Json CrossSigningKeys::uploadBody(const OlmAccountHolder& account, const std::string& deviceId) const
{
    Json master = keyObject(KeyUsage::master);
    signJson(master, account, userId_, deviceId);
    Json selfSigning = keyObject(KeyUsage::selfSigning);
    signJsonWith(master_, userId_, selfSigning);
    Json userSigning = keyObject(KeyUsage::userSigning);
    signJsonWith(master_, userId_, userSigning);
    return Json{{"master_key", std::move(master)},
                {"self_signing_key", std::move(selfSigning)},
                {"user_signing_key", std::move(userSigning)}};
}

Json CrossSigningKeys::signOwnDevice(const Json& deviceKeys) const
{
    const std::string deviceId = textOf(deviceKeys, "device_id");
    if (textOf(deviceKeys, "user_id") != userId_ || deviceId.empty())
        throw std::invalid_argument("only this user's own device keys are signed with the self-signing key");
    return Json{{userId_, {{deviceId, signedAlone(selfSigning_, userId_, deviceKeys)}}}};
}

Json CrossSigningKeys::signUser(const Json& theirMasterKey) const
{
    const std::string userId = textOf(theirMasterKey, "user_id");
    const std::string publicKey = crossSigningPublicKeyOf(theirMasterKey);
    if (userId.empty() || publicKey.empty() || !hasUsage(theirMasterKey, KeyUsage::master))
        throw std::invalid_argument("only a master key is signed with the user-signing key");
    return Json{{userId, {{publicKey, signedAlone(userSigning_, userId_, theirMasterKey)}}}};
}

} // namespace tessaly::platform::matrix::crypto
