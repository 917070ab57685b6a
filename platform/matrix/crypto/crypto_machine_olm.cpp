/*
 * Encrypts to-device messages over Olm and keeps a working session with the devices that need one,
 * by claiming one-time keys and handling the answers. Answers are handled in two halves around an
 * OlmBatch: prepareAnswer copies what the work needs into the batch, and finishAnswer applies the
 * results to the live state, provided the request is still in flight. claimInFlight lets one claim
 * run at a time, wedged forces a new session where one already exists, and claimFailedAt holds
 * back devices whose last claim gave nothing.
 */
#include "platform/matrix/crypto/crypto_machine.h"

#include "platform/matrix/crypto/crypto_machine_pending.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/device_list.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/olm_sessions.h"
#include "platform/matrix/crypto/wiped_string.h"

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

// In milliseconds, the unit options_.clock() is compared in.
constexpr long long kClaimRetryMs = 60LL * 1000;

} // namespace

std::optional<StoredDevice> CryptoMachine::deviceAt(const std::string& address) const
{
    // Splits at the first bar: "@a:example|DEV" gives user "@a:example" and device "DEV". An
    // address without a bar matches no device.
    const auto bar = address.find('|');
    if (bar == std::string::npos)
        return std::nullopt;
    return deviceList_->device(address.substr(0, bar), address.substr(bar + 1));
}

std::string CryptoMachine::olmPayload(const StoredDevice& device, const std::string& type, const Json& content) const
{
    // Both ends are named inside the encrypted part, with their ed25519 keys, so the receiver can
    // check that the message was meant for it and who claims to have sent it.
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
    // The plaintext may hold room keys or secrets. The guard is declared before the encryption, so
    // it also runs when encrypt throws.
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
    // The content is encrypted now, not when the request is handed out, so a resend repeats the
    // same ciphertext. Callers make sure there is an Olm session first: answerKeyRequests checks
    // for one, and finishClaimAnswer has just adopted one.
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
        // A wedged device still has a session on record, but one that no longer works, so having a
        // session does not spare it the claim.
        const bool wedged = pending_->wedged.count(address) > 0;
        if (!wedged && olmSessions_->hasSession(curve25519Of(*device)))
            continue;
        const auto failed = pending_->claimFailedAt.find(address);
        // A claim that failed at 1,000,000 is skipped while the clock reads up to 1,059,999 and
        // goes out again from 1,060,000. The wait holds for wedged devices as well.
        if (failed != pending_->claimFailedAt.end() && now - failed->second < kClaimRetryMs)
            continue;
        wanted[device->userId][device->deviceId] = "signed_curve25519";
    }
    if (wanted.empty())
        return std::nullopt;
    // Set only when a request is really returned. Set any earlier, a call with nothing to claim
    // would leave the flag up with no answer to clear it, and block all later claims.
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
                // Marking the device wedged makes the next claim replace its session, even a
                // working one. The time of the last repair is forgotten along with it, but a wait
                // in claimFailedAt still counts.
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
        // The caller sends this request itself, so it goes straight to inFlight instead of queued.
        // Without the entry prepareAnswer would not know the answer's id and would give no batch.
        pending_->inFlight[request->requestId] = std::move(flight);
    }
    return request;
}

std::optional<OlmBatch> CryptoMachine::prepareAnswer(const std::string& requestId, Json response)
{
    const auto flight = pending_->inFlight.find(requestId);
    // The entry is looked up but left in place. finishAnswer looks again, which is how it notices
    // that the request failed while the batch was being worked on.
    if (flight == pending_->inFlight.end())
        return std::nullopt;
    if (flight->second.kind == OutgoingRequest::Kind::keysClaim)
        return prepareClaimAnswer(requestId, response);
    if (flight->second.kind != OutgoingRequest::Kind::keysQuery)
        return std::nullopt;
    OlmBatch batch = olmBatch(false);
    batch.requestId = requestId;
    batch.queried = std::move(response);
    return batch;
}

void CryptoMachine::finishAnswer(OlmBatch batch)
{
    const auto flight = pending_->inFlight.find(batch.requestId);
    // Failed meanwhile: the next round asks again.
    if (flight == pending_->inFlight.end())
        return;
    if (flight->second.kind == OutgoingRequest::Kind::keysClaim) {
        finishClaimAnswer(std::move(batch));
        return;
    }
    // The users are moved out first, because the erase destroys the entry that holds them.
    const std::vector<std::string> users = std::move(flight->second.users);
    pending_->inFlight.erase(flight);
    pending_->queryInFlight = false;
    deviceList_->applyQueryResponse(users, batch.queried, batch.checkedDevices);
}

OlmBatch CryptoMachine::prepareClaimAnswer(const std::string& requestId, const Json& response)
{
    OlmBatch batch = olmBatch(true);
    batch.requestId = requestId;
    // The body of the claim is kept so that finishClaimAnswer can tell which devices were asked
    // but left out of the answer. at() throws for an unknown id; prepareAnswer has looked it up
    // before it calls this.
    batch.claimed = pending_->inFlight.at(requestId).request.body;
    for (const auto& [userId, devices] : objectOf(response, "one_time_keys").items()) {
        if (!devices.is_object())
            continue;
        for (const auto& [deviceId, keys] : devices.items()) {
            std::optional<StoredDevice> device = deviceList_->device(userId, deviceId);
            if (!device || !keys.is_object())
                continue;
            OlmBatch::NewSession wanted{std::move(*device), {}, std::nullopt};
            // rfind with position 0 tests for a prefix: "signed_curve25519:AAAAHQ" passes and
            // "curve25519:AAAAHQ" does not. A device left with no usable key gets no entry in the
            // batch.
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
    // The entry and the flag are cleared before anything else, so a claim that opened no session
    // at all still lets the next one go out.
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
            olmSessions_->adopt(curve25519Of(device), std::move(*made.opened), std::move(made.openedPickle));
            const std::string address = deviceAddress(device.userId, device.deviceId);
            opened.insert(address);
            pending_->claimFailedAt.erase(address);
            // erase returns 1 only for a device that was wedged, so a first session sends no
            // m.dummy. The new session must be adopted before this, since the dummy is encrypted
            // with it.
            if (pending_->wedged.erase(address)) {
                // The new session reaches the other side with this message.
                queueEncryptedToDevice(*current, "m.dummy", Json::object());
                pending_->unwedgedAt[address] = now;
            }
        }
    });
    // Goes by what was asked, not by what came back, so a device the server left out is also
    // recorded as having no one-time key. A device that got a session is taken off that list.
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
    // The waiting room key and secret requests stay in their lists. Only the next claim for their
    // devices is put off.
    for (const std::string& address : pending_->answerRecipients(options_.userId)) {
        const std::optional<StoredDevice> device = deviceAt(address);
        if (device && !olmSessions_->hasSession(curve25519Of(*device)))
            pending_->claimFailedAt[address] = now;
    }
}

} // namespace tessaly::platform::matrix::crypto
