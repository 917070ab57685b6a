/*
 * Passes named secrets between the devices of one account, in both directions. requestSecret
 * records an id in pending_->secretRequests, and receiveSecretSend accepts a secret only for an id
 * still recorded there, then cancels the request. In the other direction, receiveSecretRequest
 * puts an ask from a trusted device on secretsToAnswer and one from a device not yet trusted on
 * secretsOnHold. releaseHeldSecretRequests moves held asks over once their device is trusted, and
 * answerSecretRequests sends the secret once there is an Olm session, after checking trust again.
 */
#include "platform/matrix/crypto/crypto_machine.h"

#include "platform/matrix/crypto/crypto_machine_pending.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/device_list.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/olm_sessions.h"
#include "platform/matrix/crypto/wiped_string.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSecretRequest = "m.secret.request";
// Requests held for a device of ours we do not trust yet, and for how long.
// Any device id may ask, so the hold as a whole is bounded too.
constexpr std::ptrdiff_t kHeldPerDevice = 4;
constexpr std::size_t kHeldInAll = 32;
// 600000 ms. The log text in releaseHeldSecretRequests spells out the 10 minutes and has to change
// with it.
constexpr long long kHoldLimitMs = 10 * 60 * 1000;

// The name is not compared: an ask that repeats a device id and request id under another secret
// name counts as listed.
template <typename Ask>
bool listed(const std::vector<Ask>& asks, const Ask& ask)
{
    return std::any_of(asks.begin(), asks.end(),
                       [&](const Ask& other) { return other.is(ask.deviceId, ask.requestId); });
}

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

// Does nothing for an id that is unknown or already answered. requestId is read again after the
// erase, so it must not refer to the key inside the map.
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
    // Also reached for a seed name whose keys did not match the server, so the callback may still
    // supply that secret.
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
    const auto sameAsk = [&](const SecretAsk& ask) { return ask.is(deviceId, requestId); };
    // Handled before the name check, because a cancellation carries no name. The ask may wait in
    // either list, so both are searched.
    if (action == "request_cancellation") {
        if (ours) {
            std::erase_if(pending_->secretsToAnswer, sameAsk);
            std::erase_if(pending_->secretsOnHold, sameAsk);
        }
        return;
    }
    const std::string name = textOf(content, "name");
    if (action != "request" || name.empty())
        return;
    if (!ours) {
        const std::string from = event.sender + " " + deviceId;
        logLine(CryptoLogLevel::warning, "Refused a request for secret " + name + " from another user, " + from);
        return;
    }
    const std::optional<StoredDevice> device = deviceList_->device(options_.userId, deviceId);
    // A blocked device is refused at once. One missing from the device list is held instead, since
    // it may become known and trusted within the time limit.
    if (device && device->blocked) {
        logLine(CryptoLogLevel::warning,
                "Refused a request for secret " + name + " from device " + deviceId + ": the device is blocked");
        return;
    }
    SecretAsk ask{deviceId, requestId, name, options_.clock()};
    if (device && isTrustedOwnDevice(*device))
        queueSecretAnswer(ask);
    else
        holdSecretRequest(std::move(ask));
}

// New asks are appended, so the first match is the oldest and is the one dropped. A fifth ask from
// one device pushes out its first and leaves four. If 32 were held, that drop already brings them
// to 31 and the second limit does not apply.
void CryptoMachine::holdSecretRequest(SecretAsk ask)
{
    auto& held = pending_->secretsOnHold;
    const auto fromDevice = [&](const SecretAsk& other) { return other.deviceId == ask.deviceId; };
    // A repeated ask keeps its first askedAt, so repeating it does not extend the hold.
    if (listed(held, ask))
        return;
    const auto drop = [&](std::vector<SecretAsk>::iterator oldest, const std::string& why) {
        logLine(CryptoLogLevel::warning, "Dropped the held request for secret " + oldest->name + " from device "
                                             + oldest->deviceId + ": " + why);
        held.erase(oldest);
    };
    if (std::count_if(held.begin(), held.end(), fromDevice) >= kHeldPerDevice)
        drop(std::find_if(held.begin(), held.end(), fromDevice), "it asked for too many");
    if (held.size() >= kHeldInAll)
        drop(held.begin(), "too many requests are held");
    logLine(CryptoLogLevel::info, "Holding a request for secret " + ask.name + " from device " + ask.deviceId
                                      + " until this device trusts it");
    held.push_back(std::move(ask));
}

// Trust is tested before age, so an ask already 11 minutes old is still passed on if its device is
// trusted by the time this runs. Otherwise an age of 599999 ms keeps it and 600000 ms drops it.
void CryptoMachine::releaseHeldSecretRequests()
{
    auto& held = pending_->secretsOnHold;
    const long long now = options_.clock();
    for (auto it = held.begin(); it != held.end();) {
        const std::optional<StoredDevice> device = deviceList_->device(options_.userId, it->deviceId);
        if (device && isTrustedOwnDevice(*device)) {
            queueSecretAnswer(*it);
        } else if (now - it->askedAt >= kHoldLimitMs) {
            logLine(CryptoLogLevel::warning, "Dropped the request for secret " + it->name + " from device "
                                                 + it->deviceId + ": the device was not verified within 10 minutes");
        } else {
            ++it;
            continue;
        }
        it = held.erase(it);
    }
}

// Queues only the ask, not the secret. answerSecretRequests looks the secret up again when it
// sends, so no copy of it waits in the queue.
void CryptoMachine::queueSecretAnswer(const SecretAsk& ask)
{
    if (!knownSecret(ask.name)) {
        logLine(CryptoLogLevel::info,
                "Device " + ask.deviceId + " asked for secret " + ask.name + ", which this device lacks");
        return;
    }
    if (!listed(pending_->secretsToAnswer, ask))
        pending_->secretsToAnswer.push_back(ask);
}

// An ask leaves the queue once its device has a session or is no longer listed, whether or not a
// secret was sent. Without a session it stays for a later call.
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
    // The device is found by the Curve25519 key the Olm message came with, not by an id that the
    // content claims.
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
    // The request stays open here, so another device can still answer it.
    if (secret.empty()) {
        logLine(CryptoLogLevel::warning, "Dropped an empty secret from device " + device->deviceId);
        return;
    }
    // The name comes from our own record of the request, not from the sender. It is read before
    // cancelSecretRequest erases the entry that request points to.
    output.secrets.push_back({requestId, request->second, std::move(secret), device->deviceId});
    // The other devices need not answer any more.
    cancelSecretRequest(requestId);
}

} // namespace tessaly::platform::matrix::crypto
