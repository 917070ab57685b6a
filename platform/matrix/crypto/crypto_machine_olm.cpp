#include "platform/matrix/crypto/crypto_machine.h"

#include "platform/matrix/crypto/bounded_json.h"
#include "platform/matrix/crypto/crypto_machine_pending.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/device_list.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/olm_error.h"
#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/olm_sessions.h"
#include "platform/matrix/crypto/wiped_string.h"

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

constexpr long long kUnwedgeIntervalMs = 60LL * 60 * 1000;
constexpr long long kClaimRetryMs = 60LL * 1000;

} // namespace

std::optional<StoredDevice> CryptoMachine::deviceAt(const std::string& address) const
{
    const auto bar = address.find('|');
    if (bar == std::string::npos)
        return std::nullopt;
    return deviceList_->device(address.substr(0, bar), address.substr(bar + 1));
}

void CryptoMachine::handleToDevice(const ToDeviceEvent& event, CryptoSyncOutput& output)
{
    if (event.type == "m.room_key_request") {
        receiveKeyRequest(event);
        return;
    }
    if (event.type == "m.secret.request") {
        receiveSecretRequest(event);
        return;
    }
    if (event.type == "m.room_key.withheld") {
        receiveWithheld(event);
        return;
    }
    if (event.type == "m.secret.send") {
        logLine(CryptoLogLevel::warning, "Dropped an m.secret.send from " + event.sender + " that was not encrypted");
        return;
    }
    if (event.type != "m.room.encrypted") {
        output.events.push_back(event);
        return;
    }
    std::optional<OlmPlaintext> plain = decryptToDevice(event);
    if (!plain)
        return;
    const std::string& type = plain->event.type;
    if (type == "m.room_key")
        receiveRoomKey(*plain, output);
    else if (type == "m.forwarded_room_key")
        receiveForwardedRoomKey(*plain, output);
    else if (type == "m.secret.send")
        receiveSecretSend(*plain, output);
    else if (type == "m.secret.request")
        receiveSecretRequest(plain->event);
    else if (type != "m.dummy")
        output.events.push_back(std::move(plain->event));
}

std::optional<CryptoMachine::OlmPlaintext> CryptoMachine::decryptToDevice(const ToDeviceEvent& event)
{
    const Json& content = event.content;
    const std::string senderKey = textOf(content, "sender_key");
    if (textOf(content, "algorithm") != olmAlgorithm || senderKey.empty()) {
        logLine(CryptoLogLevel::warning, "Ignored an encrypted to-device event from " + event.sender
                                             + " with an unknown algorithm or no sender key");
        return std::nullopt;
    }
    const Json& ours = objectOf(objectOf(content, "ciphertext"), curve25519Key().c_str());
    const auto type = ours.find("type");
    if (ours.empty() || type == ours.end() || !type->is_number_integer() || textOf(ours, "body").empty()) {
        logLine(CryptoLogLevel::debug, "An encrypted to-device event from " + event.sender + " is not for this device");
        return std::nullopt;
    }
    const OlmMessage message{type->get<int>(), textOf(ours, "body")};
    std::string plaintext;
    const WipeOnExit wipePlaintext(plaintext);
    try {
        // The new session and the account without its one-time key are stored together.
        store_.transaction([&] {
            OlmSessions::Decrypted decrypted = olmSessions_->decrypt(senderKey, message);
            plaintext = std::move(decrypted.plaintext);
            if (decrypted.consumedOneTimeKey)
                store_.saveAccountPickle(account_->pickle(options_.pickleKey));
        });
    } catch (const OlmError& error) {
        logLine(CryptoLogLevel::warning,
                "An Olm message from " + event.sender + " could not be decrypted (" + error.libraryCode() + ")");
        // A pre-key message that fails (a used or unknown one-time key) leaves the sender as stuck as a lost session.
        noteWedged(event.sender, senderKey);
        return std::nullopt;
    }
    Json payload = parseBoundedJson(plaintext);
    OlmPlaintext out{{textOf(payload, "sender"), textOf(payload, "type"), objectOf(payload, "content")},
                     senderKey, textOf(objectOf(payload, "keys"), "ed25519")};
    // The plaintext must say who sent it to whom, as the outside of the event does.
    const bool addressed = out.event.sender == event.sender && textOf(payload, "recipient") == options_.userId
                           && textOf(objectOf(payload, "recipient_keys"), "ed25519") == ed25519Key();
    wipeStrings(payload); // out holds all that is still needed
    const StoredDevice* known = deviceList_->deviceByCurveKey(event.sender, senderKey);
    const bool keysMatch = !out.claimedEd25519.empty() && (!known || ed25519Of(*known) == out.claimedEd25519);
    if (!payload.is_object() || out.event.type.empty() || !addressed || !keysMatch) {
        logLine(CryptoLogLevel::warning, "Refused an Olm message from " + event.sender
                                             + " whose plaintext names another sender, recipient or key");
        return std::nullopt;
    }
    return out;
}

void CryptoMachine::noteWedged(const std::string& sender, const std::string& senderKey)
{
    const StoredDevice* device = deviceList_->deviceByCurveKey(sender, senderKey);
    if (!device) {
        // Unknown so far: learn the sender's devices so a later failure can be repaired.
        deviceList_->track({sender});
        deviceList_->markChanged({sender});
        return;
    }
    const std::string address = deviceAddress(device->userId, device->deviceId);
    const auto last = pending_->unwedgedAt.find(address);
    if (last != pending_->unwedgedAt.end() && options_.clock() - last->second < kUnwedgeIntervalMs)
        return;
    pending_->wedged.insert(address);
}

std::string CryptoMachine::olmPayload(const StoredDevice& device, const std::string& type, const Json& content) const
{
    const Json payload{{"type", type},
                       {"content", content},
                       {"sender", options_.userId},
                       {"sender_device", options_.deviceId},
                       {"keys", {{"ed25519", ed25519Key()}}},
                       {"recipient", device.userId},
                       {"recipient_keys", {{"ed25519", ed25519Of(device)}}}};
    return payload.dump();
}

Json CryptoMachine::olmContent(const StoredDevice& device, const OlmMessage& message) const
{
    return Json{{"algorithm", olmAlgorithm},
                {"sender_key", curve25519Key()},
                {"ciphertext", {{curve25519Of(device), {{"type", message.type}, {"body", message.body}}}}}};
}

Json CryptoMachine::olmEncrypt(const StoredDevice& device, const std::string& type, const Json& content)
{
    std::string plaintext = olmPayload(device, type, content);
    const WipeOnExit wipePlaintext(plaintext);
    return olmContent(device, olmSessions_->encrypt(curve25519Of(device), plaintext));
}

OlmBatch CryptoMachine::olmBatch(bool withAccount) const
{
    std::optional<OlmAccountHolder> account;
    // A copy: the machine keeps using its own account meanwhile.
    if (withAccount)
        account.emplace(OlmAccountHolder::unpickle(account_->pickle(options_.pickleKey), options_.pickleKey));
    return OlmBatch(options_.pickleKey, std::move(account));
}

void CryptoMachine::queueEncryptedToDevice(const StoredDevice& device, const std::string& type, const Json& content)
{
    Pending::InFlight flight;
    flight.kind = OutgoingRequest::Kind::toDevice;
    flight.request = {nextRequestId(), OutgoingRequest::Kind::toDevice, "m.room.encrypted",
                      Json{{"messages", {{device.userId, {{device.deviceId, olmEncrypt(device, type, content)}}}}}}};
    pending_->queued.push_back(std::move(flight));
}

std::optional<OutgoingRequest> CryptoMachine::claimRequest(const std::set<std::string>& devices)
{
    if (pending_->claimInFlight)
        return std::nullopt;
    const long long now = options_.clock();
    Json wanted = Json::object();
    for (const std::string& address : devices) {
        const std::optional<StoredDevice> device = deviceAt(address);
        if (!device || device->blocked)
            continue;
        const bool wedged = pending_->wedged.count(address) > 0;
        if (!wedged && olmSessions_->hasSession(curve25519Of(*device)))
            continue;
        const auto failed = pending_->claimFailedAt.find(address);
        if (failed != pending_->claimFailedAt.end() && now - failed->second < kClaimRetryMs)
            continue;
        wanted[device->userId][device->deviceId] = "signed_curve25519";
    }
    if (wanted.empty())
        return std::nullopt;
    pending_->claimInFlight = true;
    return OutgoingRequest{nextRequestId(), OutgoingRequest::Kind::keysClaim, {},
                           Json{{"one_time_keys", wanted}, {"timeout", 10000}}};
}

bool CryptoMachine::hasOlmSession(const std::string& userId, const std::string& deviceId)
{
    const std::optional<StoredDevice> device = deviceList_->device(userId, deviceId);
    return device && olmSessions_->hasSession(curve25519Of(*device));
}

void CryptoMachine::renewOlmSessions(const std::vector<std::string>& users)
{
    for (const std::string& user : users)
        for (const StoredDevice& device : deviceList_->devices(user))
            if (!(user == options_.userId && device.deviceId == options_.deviceId)) {
                const std::string address = deviceAddress(user, device.deviceId);
                pending_->unwedgedAt.erase(address);
                pending_->wedged.insert(address);
            }
}

std::optional<OutgoingRequest> CryptoMachine::missingSessionsRequest(const std::vector<std::string>& users)
{
    std::set<std::string> devices;
    for (const std::string& user : users)
        for (const StoredDevice& device : deviceList_->devices(user))
            if (!(user == options_.userId && device.deviceId == options_.deviceId))
                devices.insert(deviceAddress(user, device.deviceId));
    std::optional<OutgoingRequest> request = claimRequest(devices);
    if (request) {
        Pending::InFlight flight;
        flight.kind = request->kind;
        flight.request = *request;
        pending_->inFlight[request->requestId] = std::move(flight);
    }
    return request;
}

std::optional<OlmBatch> CryptoMachine::prepareClaimAnswer(const std::string& requestId, const Json& response)
{
    const auto flight = pending_->inFlight.find(requestId);
    if (flight == pending_->inFlight.end() || flight->second.kind != OutgoingRequest::Kind::keysClaim)
        return std::nullopt;
    OlmBatch batch = olmBatch(true);
    batch.requestId = requestId;
    batch.claimed = flight->second.request.body;
    for (const auto& [userId, devices] : objectOf(response, "one_time_keys").items()) {
        if (!devices.is_object())
            continue;
        for (const auto& [deviceId, keys] : devices.items()) {
            std::optional<StoredDevice> device = deviceList_->device(userId, deviceId);
            if (!device || !keys.is_object())
                continue;
            OlmBatch::NewSession wanted{std::move(*device), {}, std::nullopt};
            for (const auto& [keyId, key] : keys.items())
                if (keyId.rfind("signed_curve25519:", 0) == 0 && !textOf(key, "key").empty())
                    wanted.keys.push_back(key);
            if (!wanted.keys.empty())
                batch.sessions.push_back(std::move(wanted));
        }
    }
    return batch;
}

void CryptoMachine::finishClaimAnswer(OlmBatch batch)
{
    pending_->inFlight.erase(batch.requestId);
    pending_->claimInFlight = false;
    for (const std::string& warning : batch.warnings)
        logLine(CryptoLogLevel::warning, warning);
    const long long now = options_.clock();
    std::set<std::string> opened;
    store_.transaction([&] {
        for (OlmBatch::NewSession& made : batch.sessions) {
            const StoredDevice& device = made.device;
            // A device whose keys changed meanwhile gets no session from its old key.
            const std::optional<StoredDevice> current = deviceList_->device(device.userId, device.deviceId);
            if (!made.opened || !current || curve25519Of(*current) != curve25519Of(device))
                continue;
            olmSessions_->adopt(curve25519Of(device), std::move(*made.opened));
            const std::string address = deviceAddress(device.userId, device.deviceId);
            opened.insert(address);
            pending_->claimFailedAt.erase(address);
            if (pending_->wedged.erase(address)) {
                // The new session reaches the other side with this message.
                queueEncryptedToDevice(*current, "m.dummy", Json::object());
                pending_->unwedgedAt[address] = now;
            }
        }
    });
    for (const auto& [userId, devices] : objectOf(batch.claimed, "one_time_keys").items())
        for (const auto& device : devices.items()) {
            const std::string address = deviceAddress(userId, device.key());
            if (opened.count(address))
                pending_->noOneTimeKey.erase(address);
            else
                pending_->noOneTimeKey.insert(address);
        }
    // Devices the answer left out, or gave nothing usable for, wait a while before the next try.
    for (const std::string& address : pending_->wedged)
        if (!opened.count(address))
            pending_->claimFailedAt[address] = now;
    for (const std::string& address : pending_->answerRecipients(options_.userId)) {
        const std::optional<StoredDevice> device = deviceAt(address);
        if (device && !olmSessions_->hasSession(curve25519Of(*device)))
            pending_->claimFailedAt[address] = now;
    }
}

} // namespace tessaly::platform::matrix::crypto
