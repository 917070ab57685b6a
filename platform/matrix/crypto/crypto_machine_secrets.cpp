#include "platform/matrix/crypto/crypto_machine.h"

#include "platform/matrix/crypto/crypto_machine_pending.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/device_list.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/olm_sessions.h"
#include "platform/matrix/crypto/wiped_string.h"

#include <algorithm>
#include <stdexcept>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSecretRequest = "m.secret.request";

struct SeedName {
    const char* name;
    KeyUsage usage;
};
constexpr SeedName kSeedNames[] = {{kMasterKeySecretName, KeyUsage::master},
                                   {kSelfSigningKeySecretName, KeyUsage::selfSigning},
                                   {kUserSigningKeySecretName, KeyUsage::userSigning}};

} // namespace

std::string CryptoMachine::requestSecret(const std::string& name)
{
    if (name.empty())
        throw std::invalid_argument("a secret request needs the secret's name");
    const std::string requestId = nextRequestId();
    pending_->secretRequests[requestId] = name;
    queueOwnDevicesMessage(kSecretRequest, Json{{"name", name},
                                                {"action", "request"},
                                                {"requesting_device_id", options_.deviceId},
                                                {"request_id", requestId}});
    return requestId;
}

void CryptoMachine::cancelSecretRequest(const std::string& requestId)
{
    if (!pending_->secretRequests.erase(requestId))
        return;
    queueOwnDevicesMessage(kSecretRequest, Json{{"action", "request_cancellation"},
                                                {"requesting_device_id", options_.deviceId},
                                                {"request_id", requestId}});
}

std::optional<std::string> CryptoMachine::knownSecret(const std::string& name) const
{
    for (const auto& [seedName, usage] : kSeedNames) {
        if (name != seedName)
            continue;
        // Seeds that no longer fit our keys on the server are of no use to another device.
        if (const std::optional<CrossSigningKeys> keys = signingKeysMatchingServer(usage))
            return exportSeed(keys->key(usage));
    }
    if (options_.secretSource)
        return options_.secretSource(name);
    return std::nullopt;
}

void CryptoMachine::receiveSecretRequest(const ToDeviceEvent& event)
{
    const Json& content = event.content;
    const std::string action = textOf(content, "action");
    const std::string deviceId = textOf(content, "requesting_device_id");
    const std::string requestId = textOf(content, "request_id");
    const bool ours = event.sender == options_.userId;
    if (deviceId.empty() || requestId.empty() || (ours && deviceId == options_.deviceId))
        return;
    auto& asks = pending_->secretsToAnswer;
    const auto sameAsk = [&](const Pending::SecretAsk& ask) {
        return ask.deviceId == deviceId && ask.requestId == requestId;
    };
    if (action == "request_cancellation") {
        if (ours)
            std::erase_if(asks, sameAsk);
        return;
    }
    const std::string name = textOf(content, "name");
    if (action != "request" || name.empty())
        return;
    const std::string from = event.sender + " " + deviceId;
    if (!ours) {
        logLine(CryptoLogLevel::warning, "Refused a request for secret " + name + " from another user, " + from);
        return;
    }
    const std::optional<StoredDevice> device = deviceList_->device(options_.userId, deviceId);
    if (!device || !isTrustedOwnDevice(*device)) {
        logLine(CryptoLogLevel::warning,
                "Refused a request for secret " + name + " from " + from + ": the device is unknown or not verified");
        return;
    }
    if (!knownSecret(name)) {
        logLine(CryptoLogLevel::info, "Device " + from + " asked for secret " + name + ", which this device lacks");
        return;
    }
    if (std::none_of(asks.begin(), asks.end(), sameAsk))
        asks.push_back({deviceId, requestId, name});
}

void CryptoMachine::answerSecretRequests()
{
    auto& asks = pending_->secretsToAnswer;
    for (auto it = asks.begin(); it != asks.end();) {
        const std::optional<StoredDevice> device = deviceList_->device(options_.userId, it->deviceId);
        if (device && !olmSessions_->hasSession(curve25519Of(*device))) {
            ++it; // a claim for the device is on its way
            continue;
        }
        // Looked at again: the device may have been blocked while the answer waited.
        if (device && isTrustedOwnDevice(*device)) {
            if (std::optional<std::string> secret = knownSecret(it->name)) {
                const WipedString text(std::move(*secret));
                queueEncryptedToDevice(*device, "m.secret.send",
                                       Json{{"request_id", it->requestId}, {"secret", text.str()}});
            }
        }
        it = asks.erase(it);
    }
}

void CryptoMachine::receiveSecretSend(const OlmPlaintext& plain, CryptoSyncOutput& output)
{
    const std::string requestId = textOf(plain.event.content, "request_id");
    const StoredDevice* device = plain.event.sender == options_.userId
                                     ? deviceList_->deviceByCurveKey(options_.userId, plain.senderKey)
                                     : nullptr;
    if (!device || device->deviceId == options_.deviceId || !isTrustedOwnDevice(*device)) {
        logLine(CryptoLogLevel::warning, "Dropped a secret from " + plain.event.sender
                                             + " that did not come from a verified device of ours");
        return;
    }
    const auto request = pending_->secretRequests.find(requestId);
    if (request == pending_->secretRequests.end()) {
        logLine(CryptoLogLevel::warning, "Dropped a secret from device " + device->deviceId
                                             + " that answers no open request of ours");
        return;
    }
    std::string secret = textOf(plain.event.content, "secret");
    const WipeOnExit wipeLeftOver(secret); // a moved-from short string keeps its bytes
    if (secret.empty()) {
        logLine(CryptoLogLevel::warning, "Dropped an empty secret from device " + device->deviceId);
        return;
    }
    output.secrets.push_back({requestId, request->second, std::move(secret), device->deviceId});
    // The other devices need not answer any more.
    cancelSecretRequest(requestId);
}

} // namespace tessaly::platform::matrix::crypto
