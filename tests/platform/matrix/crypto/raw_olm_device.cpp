#include "raw_olm_device.h"

#include "platform/matrix/crypto/encryption_settings.h"
#include "platform/matrix/crypto/signed_json.h"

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
        const Json claimed = server_.claimKey(to.userId(), to.deviceId());
        const std::string oneTimeKey = claimed.begin().value().at("key").get<std::string>();
        session = sessions_.emplace(theirKey, OlmSessionHolder::createOutbound(account_, theirKey, oneTimeKey)).first;
    }
    const OlmMessage message = session->second.encrypt(plaintext.dump());
    const Json content{{"algorithm", olmAlgorithm},
                       {"sender_key", curve25519()},
                       {"ciphertext", {{theirKey, {{"type", message.type}, {"body", message.body}}}}}};
    server_.deliver(to.userId(), to.deviceId(), ToDeviceEvent{userId_, "m.room.encrypted", content});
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
