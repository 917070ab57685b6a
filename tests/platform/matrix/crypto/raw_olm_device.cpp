#include "raw_olm_device.h"

#include "platform/matrix/crypto/encryption_settings.h"
#include "platform/matrix/crypto/signed_json.h"

#include <stdexcept>

namespace tessaly::platform::matrix::crypto::testing {

RawOlmDevice::RawOlmDevice(FakeHomeserver& server, std::string userId, std::string deviceId)
    : server_(server), userId_(std::move(userId)), deviceId_(std::move(deviceId))
{
    server_.publishDeviceKeys(userId_, deviceId_, signedDeviceKeys());
}

std::string RawOlmDevice::curve25519() const
{
    return account_.identityKeys().curve25519;
}

std::string RawOlmDevice::ed25519() const
{
    return account_.identityKeys().ed25519;
}

Json RawOlmDevice::signedDeviceKeys() const
{
    Json keys{{"user_id", userId_},
              {"device_id", deviceId_},
              {"algorithms", Json::array({olmAlgorithm, megolmAlgorithm})},
              {"keys", {{"curve25519:" + deviceId_, curve25519()}, {"ed25519:" + deviceId_, ed25519()}}}};
    signJson(keys, account_, userId_, deviceId_);
    return keys;
}

Json RawOlmDevice::plaintext(const CryptoMachine& to, const std::string& type, const Json& content) const
{
    return Json{{"type", type},
                {"content", content},
                {"sender", userId_},
                {"sender_device", deviceId_},
                {"keys", {{"ed25519", ed25519()}}},
                {"recipient", to.userId()},
                {"recipient_keys", {{"ed25519", to.ed25519Key()}}}};
}

void RawOlmDevice::sendOlm(const CryptoMachine& to, const Json& plaintext)
{
    const std::string theirKey = to.curve25519Key();
    auto session = sessions_.find(theirKey);
    if (session == sessions_.end()) {
        OlmSessionHolder outbound = OlmSessionHolder::createOutbound(account_, theirKey, claimOneTimeKey(to));
        session = sessions_.emplace(theirKey, std::move(outbound)).first;
    }
    deliverOlm(to, session->second.encrypt(plaintext.dump()));
}

std::string RawOlmDevice::claimOneTimeKey(const CryptoMachine& to)
{
    const Json claimed = server_.claimKey(to.userId(), to.deviceId());
    return claimed.begin().value().at("key").get<std::string>();
}

OlmMessage RawOlmDevice::preKeyMessage(const CryptoMachine& to, const std::string& oneTimeKey,
                                       const Json& plaintext) const
{
    return OlmSessionHolder::createOutbound(account_, to.curve25519Key(), oneTimeKey).encrypt(plaintext.dump());
}

void RawOlmDevice::deliverOlm(const CryptoMachine& to, const OlmMessage& message)
{
    const Json content{{"algorithm", olmAlgorithm},
                       {"sender_key", curve25519()},
                       {"ciphertext", {{to.curve25519Key(), {{"type", message.type}, {"body", message.body}}}}}};
    server_.deliver(to.userId(), to.deviceId(), ToDeviceEvent{userId_, "m.room.encrypted", content});
}

void RawOlmDevice::publishOneTimeKey()
{
    account_.generateOneTimeKeys(1);
    Json keys = Json::object();
    for (const PublicKey& key : account_.oneTimeKeys()) {
        Json signedKey{{"key", key.key}};
        signJson(signedKey, account_, userId_, deviceId_);
        keys["signed_curve25519:" + key.keyId] = std::move(signedKey);
    }
    account_.markKeysAsPublished();
    server_.publishOneTimeKeys(userId_, deviceId_, keys);
}

Json RawOlmDevice::openPreKey(const CryptoMachine& from, const Json& content)
{
    const Json& ours = content.at("ciphertext").at(curve25519());
    if (ours.at("type") != OlmMessage::preKey)
        throw std::runtime_error("not a pre-key message");
    const std::string body = ours.at("body").get<std::string>();
    OlmSessionHolder session = OlmSessionHolder::createInbound(account_, from.curve25519Key(), body);
    return Json::parse(session.decrypt({OlmMessage::preKey, body}));
}

Json RawOlmDevice::roomKey(const std::string& roomId) const
{
    return Json{{"algorithm", megolmAlgorithm},
                {"room_id", roomId},
                {"session_id", megolm_.sessionId()},
                {"session_key", megolm_.sessionKey()}};
}

Json RawOlmDevice::megolmEvent(const Json& payload)
{
    return Json{{"algorithm", megolmAlgorithm},
                {"sender_key", curve25519()},
                {"ciphertext", megolm_.encrypt(payload.dump())},
                {"session_id", megolm_.sessionId()},
                {"device_id", deviceId_}};
}

} // namespace tessaly::platform::matrix::crypto::testing
