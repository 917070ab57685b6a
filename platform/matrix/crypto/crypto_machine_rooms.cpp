/*
 * Encrypts and decrypts room events with Megolm sessions, gives the keys of our sessions to other
 * devices and takes in the keys they send. Sharing runs in three steps: prepareRoomKeyShare picks
 * the session and copies an Olm session for each device that still needs the key, the batch
 * encrypts on those copies, and finishRoomKeyShare merges the copies back and builds the requests.
 * encryptRoomEvent needs an outbound session, so sharing comes first. Direct and forwarded keys
 * meet in inbound_->add and roomKeyArrived, which reports the session and may end our own request
 * for it.
 */
#include "platform/matrix/crypto/crypto_machine.h"

#include "platform/matrix/crypto/crypto_machine_pending.h"
#include "platform/matrix/crypto/cross_signing_trust.h"
#include "platform/matrix/crypto/decryption_error.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/device_list.h"
#include "platform/matrix/crypto/inbound_group_sessions.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/olm_sessions.h"
#include "platform/matrix/crypto/outbound_group_sessions.h"
#include "platform/matrix/crypto/room_key_share.h"
#include "platform/matrix/crypto/wiped_string.h"

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

// Servers take large to-device batches badly; room keys go out in slices.
constexpr std::size_t kMessagesPerRequest = 250;

} // namespace

std::vector<OutgoingRequest> CryptoMachine::shareRoomKey(const std::string& roomId,
                                                         const std::vector<std::string>& users,
                                                         const EncryptionSettings& settings)
{
    // Runs the three steps in one go. The halves can also be called apart, with the batch run in
    // between; finishRoomKeyShare copes with Olm sessions that were used in the meantime.
    OlmBatch batch = prepareRoomKeyShare(roomId, users, settings);
    batch.run();
    return finishRoomKeyShare(std::move(batch));
}

OlmBatch CryptoMachine::prepareRoomKeyShare(const std::string& roomId, const std::vector<std::string>& users,
                                            const EncryptionSettings& settings)
{
    // The set drops repeated users: {a, b, a} becomes {a, b}. A user listed twice would otherwise
    // have each device added to the targets twice.
    const std::set<std::string> recipients(users.begin(), users.end());
    // Every device that may read what is sent from now on; a session that
    // went to any other is replaced.
    std::vector<std::pair<std::string, StoredDevice>> targets;
    std::vector<std::tuple<std::string, StoredDevice, RoomKeyShare>> refused;
    std::set<std::string> addresses;
    const CrossSigningIdentity own = crossSigningIdentity(options_.userId);
    for (const std::string& user : recipients) {
        const bool ours = user == options_.userId;
        const CrossSigningIdentity owner = ours ? own : crossSigningIdentity(user);
        for (StoredDevice& device : deviceList_->devices(user)) {
            if (ours && device.deviceId == options_.deviceId)
                continue;
            if (const RoomKeyShare share = roomKeyShareFor(device, owner, own, ours); share != RoomKeyShare::share) {
                // The refusal is only noted here, because the notice has to name the session, and
                // which session that is depends on the complete set of allowed devices.
                refused.emplace_back(user, std::move(device), share);
                continue;
            }
            // The address is taken before the device is moved into targets, as the move may leave
            // its id empty.
            addresses.insert(deviceAddress(user, device.deviceId));
            targets.emplace_back(user, std::move(device));
        }
    }
    bool created = false;
    OutboundGroupSessions::Entry& entry = outbound_->current(roomId, settings, addresses, created);
    if (created) {
        // Our own copy, so we read what we send.
        StoredInboundGroupSession record{roomId, entry.record.sessionId, curve25519Key(), ed25519Key(), {}, {}, false};
        // Added only for a new session, when its key still starts at the first message. The record
        // is not marked as imported, so senderTrust can rate our own messages as verified.
        inbound_->add(std::move(record), InboundGroupSession::fromSessionKey(entry.session.sessionKey()));
    }
    for (const auto& [user, device, share] : refused)
        refuseRoomKey(roomId, entry.record.sessionId, user, device, share);
    const Json roomKey{{"algorithm", megolmAlgorithm},
                       {"room_id", roomId},
                       {"session_id", entry.record.sessionId},
                       {"session_key", entry.session.sessionKey()}};

    OlmBatch batch = olmBatch(false);
    batch.roomId = roomId;
    batch.sessionId = entry.record.sessionId;
    // This is where the shared key starts, read while no message can be encrypted in between. If
    // the session has already encrypted 12 messages, the index is 12, and a device that joins now
    // cannot read messages 0 to 11.
    batch.messageIndex = entry.session.messageIndex();
    for (auto& [user, device] : targets) {
        const std::string address = deviceAddress(user, device.deviceId);
        // Devices that have this session are passed over. When all of them have it, the batch
        // carries no messages and finishRoomKeyShare returns no requests.
        if (entry.record.sharedWith.count(address))
            continue;
        std::optional<StoredOlmSession> session = olmSessions_->newest(curve25519Of(device));
        // A missing Olm session does not hold up the share: this device is told that the key is
        // withheld and the others still get theirs.
        if (!session) {
            logLine(CryptoLogLevel::warning, "No Olm session with " + address + "; the room key is withheld");
            withholdRoomKey(user, device);
            continue;
        }
        std::string plaintext = olmPayload(device, "m.room_key", roomKey);
        // The message carries a copy of the Olm session, so the batch can run without touching the
        // live one. The plaintext stays with it in case finishRoomKeyShare has to encrypt again.
        batch.messages.push_back({std::move(device), std::move(*session), std::move(plaintext), {}, std::nullopt, {}});
    }
    return batch;
}

std::vector<OutgoingRequest> CryptoMachine::finishRoomKeyShare(OlmBatch batch)
{
    for (const std::string& warning : batch.warnings)
        logLine(CryptoLogLevel::warning, warning);
    std::vector<OutgoingRequest> out;
    Json messages = Json::object();
    std::set<std::string> recipients;
    auto flush = [&] {
        // Makes the last flush harmless when there is nothing left over. 600 devices give requests
        // of 250, 250 and 100; 500 give two, and the final call adds no empty third.
        if (recipients.empty())
            return;
        OutgoingRequest request{nextRequestId(), OutgoingRequest::Kind::toDevice, "m.room.encrypted",
                                Json{{"messages", messages}}};
        Pending::InFlight flight;
        flight.kind = request.kind;
        flight.roomId = batch.roomId;
        flight.sessionId = batch.sessionId;
        // Each slice records its own recipients, so the outcome of one request says nothing about
        // the devices in another.
        flight.devices = recipients;
        flight.messageIndex = batch.messageIndex;
        flight.request = request;
        pending_->inFlight[request.requestId] = std::move(flight);
        out.push_back(std::move(request));
        messages = Json::object();
        recipients.clear();
    };
    // Groups the changes to the Olm sessions in one store transaction. The last, partly filled
    // slice is flushed after it, as flush itself writes nothing to the store.
    store_.transaction([&] {
        for (OlmBatch::Message& message : batch.messages) {
            const StoredDevice& device = message.device;
            const std::string theirKey = curve25519Of(device);
            // A session used here while the batch ran has moved on: the message goes through it instead.
            const bool kept = message.advanced
                              && olmSessions_->takeAdvanced(theirKey, message.copied.pickle,
                                                            std::move(*message.advanced),
                                                            std::move(message.advancedPickle));
            // The ciphertext made on the copy may go out only if the copy's advanced state was
            // taken over. Otherwise the live session would encrypt a later message with a key that
            // was already used. A message the batch could not encrypt has no advanced state and
            // also takes the live session.
            const OlmMessage encrypted = kept ? message.encrypted : olmSessions_->encrypt(theirKey, message.plaintext);
            messages[device.userId][device.deviceId] = olmContent(device, encrypted);
            recipients.insert(deviceAddress(device.userId, device.deviceId));
            if (recipients.size() >= kMessagesPerRequest)
                flush();
        }
    });
    flush();
    return out;
}

Json CryptoMachine::encryptRoomEvent(const std::string& roomId, const std::string& type, const Json& content)
{
    OutboundGroupSessions::Entry* entry = outbound_->find(roomId);
    if (!entry)
        throw std::logic_error("no outbound group session for the room; share a room key first");
    const std::string sessionId = entry->record.sessionId;
    // The room id is inside the encrypted payload, so a receiver can tell when an event is shown
    // in a room it was not written for.
    const Json payload{{"type", type}, {"content", content}, {"room_id", roomId}};
    Json encrypted{{"algorithm", megolmAlgorithm},
                   {"sender_key", curve25519Key()},
                   {"ciphertext", outbound_->encrypt(roomId, payload.dump())},
                   {"session_id", sessionId},
                   {"device_id", options_.deviceId}};
    // Relations stay readable so servers can aggregate them.
    if (const auto relation = content.find("m.relates_to"); relation != content.end())
        encrypted["m.relates_to"] = *relation;
    return encrypted;
}

void CryptoMachine::invalidateGroupSession(const std::string& roomId)
{
    outbound_->invalidate(roomId);
}

std::optional<std::uint32_t> CryptoMachine::firstKnownIndex(const std::string& roomId, const std::string& sessionId)
{
    return inbound_->firstKnownIndex(roomId, sessionId);
}

DecryptedRoomEvent CryptoMachine::decryptRoomEvent(const std::string& roomId, const std::string& eventId,
                                                   const std::string& sender, long long originServerTs,
                                                   const Json& content)
{
    if (textOf(content, "algorithm") != megolmAlgorithm)
        throw DecryptionError(DecryptionError::Kind::unsupportedAlgorithm, "The event uses an unknown algorithm");
    const std::string sessionId = textOf(content, "session_id");
    const std::string ciphertext = textOf(content, "ciphertext");
    if (sessionId.empty() || ciphertext.empty())
        throw DecryptionError(DecryptionError::Kind::malformed, "The event has no session id or ciphertext");

    const std::string senderKey = textOf(content, "sender_key");
    // The lambda lets the result be initialised in one place while a failure is still caught.
    // withheldOr gets the session and the original error, so that the error thrown can reflect a
    // withheld code we were sent.
    GroupDecryption opened = [&] {
        try {
            return inbound_->decrypt(roomId, sessionId, ciphertext, senderKey, eventId, originServerTs);
        } catch (const DecryptionError& failure) {
            throw withheldOr(roomId, sessionId, senderKey, failure);
        }
    }();
    const StoredInboundGroupSession& session = *opened.session;

    DecryptedRoomEvent out;
    out.type = opened.payload["type"].get<std::string>();
    out.content = std::move(opened.payload["content"]);
    out.sessionId = sessionId;
    out.messageIndex = opened.messageIndex;
    out.senderCurve25519 = session.senderKey;
    out.claimedEd25519 = session.signingKey;
    out.forwardingChain = session.forwardingChain;
    // The unencrypted relation only fills a gap. If the encrypted content has its own
    // m.relates_to, that one wins, since the outer copy is not covered by the encryption.
    if (const auto relation = content.find("m.relates_to"); relation != content.end() && !out.content.contains("m.relates_to"))
        out.content["m.relates_to"] = *relation;

    // senderTrust throws when the signing keys disagree, so such an event is never returned, even
    // though its text was decrypted.
    out.trust = senderTrust(sender, session);
    return out;
}

SenderTrust CryptoMachine::senderTrust(const std::string& sender, const StoredInboundGroupSession& session) const
{
    // A session under our own key has to come from our own user. An imported copy merely says that
    // it is ours, so it does not rate as verified.
    if (session.senderKey == curve25519Key()) {
        if (sender != options_.userId)
            return SenderTrust::senderMismatch;
        return session.imported ? SenderTrust::unauthenticated : SenderTrust::verified;
    }
    const StoredDevice* device = deviceList_->deviceByCurveKey(sender, session.senderKey);
    // The key is not among the sender's devices. If it belongs to some other known device, the
    // sender does not fit the session; if nobody is known to have it, the device is unknown.
    if (!device)
        return deviceList_->deviceByCurveKey(session.senderKey) ? SenderTrust::senderMismatch
                                                                : SenderTrust::unknownDevice;
    // An unauthenticated copy may name any keys: it vouches for no device, so it forges none.
    if (session.imported)
        return SenderTrust::unauthenticated;
    // Comes after the imported check on purpose: for a session that was not imported, the signing
    // key is vouched for, so a difference from the device's key is an error and not just a lower
    // trust level.
    if (ed25519Of(*device) != session.signingKey)
        throw DecryptionError(DecryptionError::Kind::forged, "The session's signing key is not the device's");
    if (isTrustedDevice(*device))
        return SenderTrust::verified;
    // A device its owner's identity leaves unsigned may be one the server added;
    // a missing self-signing key signs nothing, so it hides no such device.
    const CrossSigningIdentity owner = crossSigningIdentity(device->userId);
    // With a master key, a device counts as unsigned when the self-signing key is missing or its
    // signature does not hold. A signed device whose owner we have not verified ends as
    // unverified, and so does any device of an owner without a master key.
    if (owner.master
        && !(owner.selfSigning && crypto::isDeviceCrossSigned(*device, *owner.selfSigning, *owner.master)))
        return SenderTrust::unsignedDevice;
    return SenderTrust::unverified;
}

void CryptoMachine::roomKeyArrived(const std::string& roomId, const std::string& sessionId, CryptoSyncOutput& output)
{
    output.roomKeys.push_back({roomId, sessionId});
    // A copy from a later index (a maker sharing its session again) opens none of the messages before it.
    if (firstKnownIndex(roomId, sessionId) == 0u)
        cancelKeyRequest(roomId, sessionId);
}

void CryptoMachine::receiveRoomKey(const OlmPlaintext& plain, CryptoSyncOutput& output, OlmBatch::Inbound* prepared)
{
    const Json& content = plain.event.content;
    const std::string roomId = textOf(content, "room_id");
    const std::string sessionId = textOf(content, "session_id");
    const WipedString sessionKey(textOf(content, "session_key"));
    if (textOf(content, "algorithm") != megolmAlgorithm || roomId.empty() || sessionId.empty()
        || sessionKey.str().empty()) {
        logLine(CryptoLogLevel::warning, "Ignored an incomplete room key from " + plain.event.sender);
        return;
    }
    // The batch may have built the session beforehand. If it did not, the session is built here
    // from the key in the content, and both ways go through the same checks below.
    const bool made = prepared && prepared->roomKey;
    InboundGroupSession session =
        made ? std::move(*prepared->roomKey) : InboundGroupSession::fromSessionKey(sessionKey.str());
    // The id is taken from the key itself and compared with the one the content names. Without
    // this the key could be filed under a session it does not belong to.
    if (session.sessionId() != sessionId) {
        logLine(CryptoLogLevel::warning, "Refused a room key from " + plain.event.sender + " that names another session");
        return;
    }
    // The sender and signing keys come from the Olm layer, not from the content, so a sender
    // cannot name another device as the maker of the session.
    StoredInboundGroupSession record{roomId,          sessionId, plain.senderKey, plain.claimedEd25519, {},
                                     made ? std::move(prepared->roomKeyPickle) : std::string(), false};
    // Reported only when add returns true, so a key it turns down neither shows up in the output
    // nor cancels our request.
    if (inbound_->add(std::move(record), std::move(session)))
        roomKeyArrived(roomId, sessionId, output);
}

void CryptoMachine::receiveForwardedRoomKey(const OlmPlaintext& plain, CryptoSyncOutput& output)
{
    const Json& content = plain.event.content;
    const std::string roomId = textOf(content, "room_id");
    const std::string sessionId = textOf(content, "session_id");
    const StoredDevice* forwarder = deviceList_->deviceByCurveKey(plain.event.sender, plain.senderKey);
    const std::optional<StoredKeyRequest> asked = store_.keyRequest(roomId, sessionId);
    // Only keys we asked for, from our own devices we trust or from the device that made the session.
    const bool fromOwner = forwarder && asked && forwardedByOwner(plain, *forwarder, *asked);
    // The second way in: one of our own devices may pass on sessions that others made, but it has
    // to be trusted. Either way there must be a stored request for exactly this room and session.
    const bool fromOwnDevice =
        plain.event.sender == options_.userId && forwarder && isTrustedOwnDevice(*forwarder);
    if (!asked || !(fromOwner || fromOwnDevice)) {
        logLine(CryptoLogLevel::warning, "Refused a forwarded room key from " + plain.event.sender
                                             + " that was not asked for, or not from a verified own device"
                                               " or the session's own device");
        return;
    }
    // These two keys are what the forwarder says about the session. For the maker's own copy
    // forwardedByOwner has matched them to the device; for a copy from one of our own devices they
    // stay a claim.
    const std::string originalSender = textOf(content, "sender_key");
    const std::string signingKey = textOf(content, "sender_claimed_ed25519_key");
    const WipedString exported(textOf(content, "session_key"));
    if (textOf(content, "algorithm") != megolmAlgorithm || originalSender.empty() || exported.str().empty()) {
        logLine(CryptoLogLevel::warning, "Ignored an incomplete forwarded room key");
        return;
    }
    // A forwarded key is in the export format, which unlike the key in an m.room_key carries no
    // signature by the session, so it needs its own constructor.
    InboundGroupSession session = InboundGroupSession::fromExport(exported.str());
    if (session.sessionId() != sessionId) {
        logLine(CryptoLogLevel::warning, "Refused a forwarded room key that names another session");
        return;
    }
    // From its maker the key went no other way than an m.room_key would have.
    StoredInboundGroupSession record{roomId, sessionId, originalSender, signingKey, {}, {}, !fromOwner};
    // A copy passed on by one of our own devices is marked as imported, and senderTrust will not
    // rate it above unauthenticated. The maker's own copy keeps an empty chain and is judged like
    // a direct key.
    if (!fromOwner) {
        const auto chain = content.find("forwarding_curve25519_key_chain");
        if (chain != content.end() && chain->is_array())
            for (const Json& key : *chain)
                if (key.is_string())
                    record.forwardingChain.push_back(key.get<std::string>());
        // The device that handed us the key is added last, so the chain lists the hops in order: a
        // chain [A] received from B is stored as [A, B].
        record.forwardingChain.push_back(plain.senderKey);
    }
    if (inbound_->add(std::move(record), std::move(session)))
        roomKeyArrived(roomId, sessionId, output);
}

} // namespace tessaly::platform::matrix::crypto
