/*
 * Takes one sync's to-device events, decrypts the Olm ones, and routes each by type to its
 * receiver or into the output. receiveSyncChanges does this in a single call. The split way starts
 * with prepareSyncChanges, which copies envelopes and session records into a batch to be decrypted
 * apart, and ends with finishSyncChanges, which takes over the results. It needs the same input
 * again, because the batch refers to events by their index. Both ways meet in applySyncChanges,
 * where a message without a result from the batch is decrypted on the spot.
 */
#include "platform/matrix/crypto/crypto_machine.h"

#include "platform/matrix/crypto/bounded_json.h"
#include "platform/matrix/crypto/crypto_machine_pending.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/device_list.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/olm_error.h"
#include "platform/matrix/crypto/olm_sessions.h"
#include "platform/matrix/crypto/wiped_string.h"

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

constexpr long long kUnwedgeIntervalMs = 60LL * 60 * 1000;

} // namespace

// The one ciphertext of an event that is meant for this device, with the sender key that selects
// the Olm sessions for it.
struct CryptoMachine::OlmEnvelope {
    std::string senderKey;
    OlmMessage message;
};

CryptoSyncOutput CryptoMachine::receiveSyncChanges(const CryptoSyncInput& input)
{
    return applySyncChanges(input, {});
}

OlmBatch CryptoMachine::prepareSyncChanges(const CryptoSyncInput& input)
{
    OlmBatch batch = olmBatch(true);
    batch.now = options_.clock();
    for (std::size_t index = 0; index < input.toDevice.size(); ++index) {
        const ToDeviceEvent& event = input.toDevice[index];
        if (event.type != "m.room.encrypted")
            continue;
        std::optional<OlmEnvelope> envelope = olmEnvelope(event, false);
        if (!envelope)
            continue;
        // Messages from one sender key share a single copy of its records, which finishSyncChanges
        // later hands to takeDecrypted along with the used sessions.
        if (!batch.copiedSessions.count(envelope->senderKey))
            batch.copiedSessions[envelope->senderKey] = olmSessions_->records(envelope->senderKey);
        batch.inbound.push_back({index, std::move(envelope->senderKey), std::move(envelope->message)});
    }
    return batch;
}

CryptoSyncOutput CryptoMachine::finishSyncChanges(const CryptoSyncInput& input, OlmBatch batch)
{
    // A sender key whose sessions changed here meanwhile has its messages decrypted again here.
    std::set<std::string> kept;
    store_.transaction([&] {
        bool consumedOneTimeKey = false;
        for (auto& [senderKey, used] : batch.usedSessions) {
            try {
                // Each key in usedSessions must also be in copiedSessions: at() throws
                // std::out_of_range otherwise, which the OlmError handler does not catch.
                if (olmSessions_->takeDecrypted(senderKey, batch.copiedSessions.at(senderKey), std::move(used),
                                                consumedOneTimeKey))
                    kept.insert(senderKey);
            } catch (const OlmError& error) {
                // The key stays out of kept, so its messages are decrypted again in
                // applySyncChanges.
                logLine(CryptoLogLevel::warning, "The Olm sessions decrypted apart could not be kept ("
                                                     + error.libraryCode() + ")");
            }
        }
        // The new sessions and the account without their one-time keys are stored together.
        if (consumedOneTimeKey)
            store_.saveAccountPickle(account_->pickle(options_.pickleKey));
    });
    // The pointers lead into batch.inbound, which must not grow or shrink until applySyncChanges
    // returns.
    std::map<std::size_t, OlmBatch::Inbound*> decrypted;
    for (OlmBatch::Inbound& message : batch.inbound)
        if (kept.count(message.senderKey))
            decrypted[message.eventIndex] = &message;
    return applySyncChanges(input, decrypted);
}

CryptoSyncOutput CryptoMachine::applySyncChanges(const CryptoSyncInput& input,
                                                 const std::map<std::size_t, OlmBatch::Inbound*>& decrypted)
{
    CryptoSyncOutput output;
    deviceList_->markChanged(input.changedUsers);
    deviceList_->markLeft(input.leftUsers);
    // One write of all the sync's keys and sessions, not one for each message.
    store_.transaction([&] {
        for (std::size_t index = 0; index < input.toDevice.size(); ++index) {
            const ToDeviceEvent& event = input.toDevice[index];
            const auto found = decrypted.find(index);
            try {
                handleToDevice(event, output, found == decrypted.end() ? nullptr : found->second);
            } catch (const std::exception& error) {
                // One bad message must not cost the others.
                logLine(CryptoLogLevel::warning, "A to-device " + event.type + " from " + event.sender
                                                     + " could not be handled: " + error.what());
            }
        }
    });
    // Comes last, because the messages handled above may have used up one-time keys.
    topUpKeys(input);
    return output;
}

void CryptoMachine::handleToDevice(const ToDeviceEvent& event, CryptoSyncOutput& output, OlmBatch::Inbound* decrypted)
{
    if (event.type == "m.room_key_request") {
        receiveKeyRequest(event);
        return;
    }
    // Unlike m.secret.send, a request is accepted in the clear as well as inside an Olm message:
    // it asks for a secret but carries none.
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
    std::optional<OlmPlaintext> plain = decryptToDevice(event, decrypted);
    if (!plain)
        return;
    // type refers into plain, so the event may be moved out only after the last comparison.
    const std::string& type = plain->event.type;
    if (type == "m.room_key")
        receiveRoomKey(*plain, output, decrypted);
    else if (type == "m.forwarded_room_key")
        receiveForwardedRoomKey(*plain, output);
    else if (type == "m.secret.send")
        receiveSecretSend(*plain, output);
    else if (type == "m.secret.request")
        receiveSecretRequest(plain->event);
    else if (type != "m.dummy")
        output.events.push_back(std::move(plain->event));
}

// Picks this device's entry from ciphertext, which is keyed by the Curve25519 key of each
// recipient. log is false in prepareSyncChanges and true in decryptToDevice, so an event that
// passes through both is reported once.
std::optional<CryptoMachine::OlmEnvelope> CryptoMachine::olmEnvelope(const ToDeviceEvent& event, bool log) const
{
    const Json& content = event.content;
    std::string senderKey = textOf(content, "sender_key");
    if (textOf(content, "algorithm") != olmAlgorithm || senderKey.empty()) {
        if (log)
            logLine(CryptoLogLevel::warning, "Ignored an encrypted to-device event from " + event.sender
                                                 + " with an unknown algorithm or no sender key");
        return std::nullopt;
    }
    const Json& ours = objectOf(objectOf(content, "ciphertext"), curve25519Key().c_str());
    const auto type = ours.find("type");
    // The kind of type is checked first because get<int> would throw on a string.
    if (ours.empty() || type == ours.end() || !type->is_number_integer() || textOf(ours, "body").empty()) {
        if (log)
            logLine(CryptoLogLevel::debug,
                    "An encrypted to-device event from " + event.sender + " is not for this device");
        return std::nullopt;
    }
    return OlmEnvelope{std::move(senderKey), {type->get<int>(), textOf(ours, "body")}};
}

// decrypted is null when the message has to be opened here; otherwise it brings the plaintext or
// the failure found apart. Both ways share the steps that follow: a failure goes to noteWedged,
// and a plaintext has to name the right sender, recipient and keys.
std::optional<CryptoMachine::OlmPlaintext> CryptoMachine::decryptToDevice(const ToDeviceEvent& event,
                                                                         OlmBatch::Inbound* decrypted)
{
    const std::optional<OlmEnvelope> envelope = olmEnvelope(event, true);
    if (!envelope)
        return std::nullopt;
    const std::string& senderKey = envelope->senderKey;
    std::string plaintext;
    const WipeOnExit wipePlaintext(plaintext);
    std::optional<std::string> failure;
    if (decrypted && decrypted->plaintext) {
        plaintext = std::move(*decrypted->plaintext);
    } else if (decrypted) {
        failure = decrypted->failure;
    } else {
        // This transaction opens inside the one in applySyncChanges, so the store has to allow
        // nesting. Only an OlmError counts as a failed decryption; other standard exceptions pass
        // up to the handler there, which logs the event and goes on.
        try {
            // The new session and the account without its one-time key are stored together.
            store_.transaction([&] {
                OlmSessions::Decrypted opened = olmSessions_->decrypt(senderKey, envelope->message);
                plaintext = std::move(opened.plaintext);
                if (opened.consumedOneTimeKey)
                    store_.saveAccountPickle(account_->pickle(options_.pickleKey));
            });
        } catch (const OlmError& error) {
            failure = error.libraryCode();
        }
    }
    if (failure) {
        logLine(CryptoLogLevel::warning,
                "An Olm message from " + event.sender + " could not be decrypted (" + *failure + ")");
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
    // The checks that read strings from payload have to be done before this.
    wipeStrings(payload); // out holds all that is still needed
    const StoredDevice* known = deviceList_->deviceByCurveKey(event.sender, senderKey);
    // A device already in our list must match the claimed Ed25519 key. An unknown one passes with
    // any non-empty claim, so a receiver that needs trust looks the device up itself, as
    // receiveSecretSend does.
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
    // This failure itself is not recorded; only one that comes after the device is known can be.
    if (!device) {
        // Unknown so far: learn the sender's devices so a later failure can be repaired.
        deviceList_->track({sender});
        deviceList_->markChanged({sender});
        return;
    }
    const std::string address = deviceAddress(device->userId, device->deviceId);
    const auto last = pending_->unwedgedAt.find(address);
    // With the last time at 0, a failure at 3599999 ms is ignored and one at 3600000 ms marks the
    // device. unwedgedAt is only read here: marking a device does not restart the hour.
    if (last != pending_->unwedgedAt.end() && options_.clock() - last->second < kUnwedgeIntervalMs)
        return;
    pending_->wedged.insert(address);
}

} // namespace tessaly::platform::matrix::crypto
