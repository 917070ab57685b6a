/*
 * Asks other devices for Megolm sessions this device lacks, and decides which incoming requests
 * for sessions get an answer. An outgoing request lives in store_ until it is cancelled, while the
 * other users' devices it went to are noted in pending_->askedOwners, which forwardedByOwner reads
 * when a key comes back. receiveKeyRequest sorts incoming requests into toAnswer, deferred, a
 * refusal or nothing, and answerKeyRequests later works through toAnswer as Olm sessions become
 * available. Messages are not sent here: they go to the end of pending_->queued and wait to be
 * handed out.
 */
#include "platform/matrix/crypto/crypto_machine.h"

#include "platform/matrix/crypto/crypto_machine_pending.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/device_list.h"
#include "platform/matrix/crypto/inbound_group_sessions.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/olm_sessions.h"
#include "platform/matrix/crypto/outbound_group_sessions.h"

#include <algorithm>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

// The requesting device picks the request id, so two devices may use the same one. Comparing user
// and device as well keeps a cancellation from removing another device's request.
bool sameRequest(const IncomingKeyRequest& a, const std::string& userId, const std::string& deviceId,
                 const std::string& requestId)
{
    return a.userId == userId && a.deviceId == deviceId && a.requestId == requestId;
}

} // namespace

void CryptoMachine::queuePlainToDevice(const std::string& type, const std::string& userId, const std::string& deviceId,
                                       const Json& content)
{
    queuePlainToDevice(type, {{userId, deviceId}}, content);
}

void CryptoMachine::queuePlainToDevice(const std::string& type, const Recipients& recipients, const Json& content)
{
    Json messages = Json::object();
    // All recipients get the same content, and a pair listed twice just overwrites its own entry.
    // Recipients (@a, X) and (@a, Y) give {"@a": {"X": content, "Y": content}}.
    for (const auto& [userId, deviceId] : recipients)
        messages[userId][deviceId] = content;
    Pending::InFlight flight;
    flight.kind = OutgoingRequest::Kind::toDevice;
    flight.request = {nextRequestId(), OutgoingRequest::Kind::toDevice, type, Json{{"messages", std::move(messages)}}};
    // Ties the queued message to the stored request it carries. A cancellation has the same event
    // type but another action, so its keyRequestId stays empty.
    if (type == "m.room_key_request" && textOf(content, "action") == "request")
        flight.keyRequestId = textOf(content, "request_id");
    pending_->queued.push_back(std::move(flight));
}

void CryptoMachine::queueOwnDevicesMessage(const std::string& type, const Json& content)
{
    // In a to-device message "*" stands for all devices of the user. That can include this one,
    // which is why receiveKeyRequest drops requests that name our own device.
    queuePlainToDevice(type, options_.userId, "*", content);
}

void CryptoMachine::queueKeyRequest(const StoredKeyRequest& request, const Recipients& recipients)
{
    queuePlainToDevice("m.room_key_request", recipients,
                       Json{{"action", "request"},
                            {"body",
                             {{"algorithm", request.algorithm},
                              {"room_id", request.roomId},
                              {"sender_key", request.senderKey},
                              {"session_id", request.sessionId}}},
                            {"request_id", request.requestId},
                            {"requesting_device_id", options_.deviceId}});
}

bool CryptoMachine::requestRoomKey(const std::string& roomId, const std::string& sender, const Json& encryptedContent)
{
    const std::string sessionId = textOf(encryptedContent, "session_id");
    if (roomId.empty() || sessionId.empty() || textOf(encryptedContent, "algorithm") != megolmAlgorithm)
        return false;
    Recipients recipients;
    // One stored request serves a session however often it is asked for. A repeated call reuses
    // its id and does not ask our own devices again; it can only add a maker's device that was not
    // known or not asked before.
    std::optional<StoredKeyRequest> request = store_.keyRequest(roomId, sessionId);
    if (!request) {
        request = StoredKeyRequest{nextRequestId(), roomId, sessionId, textOf(encryptedContent, "sender_key"),
                                   megolmAlgorithm, false};
        store_.saveKeyRequest(*request);
        recipients.emplace_back(options_.userId, "*");
    }
    // The sender's device that made the session can send it again. It is found
    // by the session's key among the sender's devices, not by a device id the
    // content names; each is asked once a run.
    const StoredDevice* owner =
        sender == options_.userId ? nullptr : deviceList_->deviceByCurveKey(sender, request->senderKey);
    // emplace reports true only the first time this pair is added for the request. The entry also
    // does a second job: forwardedByOwner accepts a key from another user's device only if the
    // pair is in this set.
    if (owner && pending_->askedOwners[request->requestId].emplace(sender, owner->deviceId).second)
        recipients.emplace_back(sender, owner->deviceId);
    // False here means that there was nobody new to ask, not that no request exists for the
    // session.
    if (recipients.empty())
        return false;
    queueKeyRequest(*request, recipients);
    return true;
}

void CryptoMachine::markKeyRequestSent(const std::string& requestId)
{
    // The loop variable is a copy, so the changed request has to be saved back. An id with no
    // stored request, such as one cancelled in the meantime, changes nothing.
    for (StoredKeyRequest request : store_.keyRequests()) {
        if (request.requestId != requestId)
            continue;
        request.sent = true;
        store_.saveKeyRequest(request);
        return;
    }
}

void CryptoMachine::cancelKeyRequest(const std::string& roomId, const std::string& sessionId)
{
    const std::optional<StoredKeyRequest> request = store_.keyRequest(roomId, sessionId);
    if (!request)
        return;
    // With the stored request gone, receiveForwardedRoomKey refuses any copy that still arrives
    // for this session.
    store_.deleteKeyRequest(request->requestId);
    Recipients recipients{{options_.userId, "*"}};
    if (const auto owners = pending_->askedOwners.find(request->requestId); owners != pending_->askedOwners.end()) {
        // The owners are copied out before the erase, which destroys the set they are in. They
        // have to hear of the cancellation too, since the "*" entry covers just our own user.
        recipients.insert(recipients.end(), owners->second.begin(), owners->second.end());
        pending_->askedOwners.erase(owners);
    }
    // The sent flag is set by markKeyRequestSent. While it is false no cancellation is queued,
    // though the stored request and the list of owners are gone either way.
    if (request->sent)
        queuePlainToDevice("m.room_key_request", recipients,
                           Json{{"action", "request_cancellation"},
                                {"request_id", request->requestId},
                                {"requesting_device_id", options_.deviceId}});
}

bool CryptoMachine::forwardedByOwner(const OlmPlaintext& plain, const StoredDevice& forwarder,
                                     const StoredKeyRequest& request) const
{
    // Accepts a forwarded key as the maker's own when four things hold: we asked this device for
    // this request, the session's sender key is the key the Olm message came from, the claimed
    // signing key is the forwarder's, and no forwarding chain is given. One entry in the chain
    // means the key passed through another device, so the copy no longer counts as first hand.
    const Json& content = plain.event.content;
    const auto owners = pending_->askedOwners.find(request.requestId);
    const auto chain = content.find("forwarding_curve25519_key_chain");
    // The device that made the session sends its own copy: as sound as its m.room_key.
    return owners != pending_->askedOwners.end()
           && owners->second.count({forwarder.userId, forwarder.deviceId}) > 0
           && textOf(content, "sender_key") == plain.senderKey
           && textOf(content, "sender_claimed_ed25519_key") == ed25519Of(forwarder)
           && (chain == content.end() || (chain->is_array() && chain->empty()));
}

void CryptoMachine::receiveKeyRequest(const ToDeviceEvent& event)
{
    const Json& content = event.content;
    const std::string action = textOf(content, "action");
    const std::string deviceId = textOf(content, "requesting_device_id");
    const std::string requestId = textOf(content, "request_id");
    if (deviceId.empty() || requestId.empty() || (event.sender == options_.userId && deviceId == options_.deviceId))
        return;
    // Handled before the body is read, because a cancellation carries none. The request may sit in
    // either list, so both are searched.
    if (action == "request_cancellation") {
        for (auto* list : {&pending_->toAnswer, &pending_->deferred})
            list->erase(std::remove_if(list->begin(), list->end(),
                                       [&](const IncomingKeyRequest& r) {
                                           return sameRequest(r, event.sender, deviceId, requestId);
                                       }),
                        list->end());
        return;
    }
    const Json& body = objectOf(content, "body");
    IncomingKeyRequest request{event.sender,          deviceId, requestId, textOf(body, "room_id"),
                               textOf(body, "session_id"), textOf(body, "sender_key")};
    if (action != "request" || textOf(body, "algorithm") != megolmAlgorithm || request.roomId.empty()
        || request.sessionId.empty())
        return;
    const std::optional<StoredDevice> device = deviceList_->device(event.sender, deviceId);
    // For another user's device, an unknown device is ignored without a word, while a known one
    // that may not have the key is told so by refuseKeyRequest.
    if (event.sender != options_.userId) {
        if (!device)
            return;
        if (forwardIndex(request, *device))
            pending_->toAnswer.push_back(std::move(request));
        else
            refuseKeyRequest(request);
        return;
    }
    // A session we do not hold is passed over in silence, as another of our devices may still
    // answer the broadcast.
    if (!inbound_->find(request.roomId, request.sessionId))
        return;
    // An own device that is unknown or not yet trusted is put aside rather than refused, so the
    // request can be taken up again through takeDeferredKeyRequests.
    if (device && isTrustedOwnDevice(*device))
        pending_->toAnswer.push_back(std::move(request));
    else
        pending_->deferred.push_back(std::move(request));
}

void CryptoMachine::answerKeyRequests()
{
    auto& waiting = pending_->toAnswer;
    for (auto it = waiting.begin(); it != waiting.end();) {
        const std::optional<StoredDevice> device = deviceList_->device(it->userId, it->deviceId);
        const StoredInboundGroupSession* session = inbound_->find(it->roomId, it->sessionId);
        // The iterator moves on only here, so the request stays for the next call. In all other
        // cases the request is erased below, whether or not an answer was queued; an unknown
        // device is dropped that way.
        if (device && !olmSessions_->hasSession(curve25519Of(*device))) {
            ++it; // a claim for the device is on its way
            continue;
        }
        // The right to the key is worked out again at this point, since the device may have been
        // blocked or removed after receiveKeyRequest accepted the request.
        const std::optional<std::uint32_t> from = device ? forwardIndex(*it, *device) : std::nullopt;
        const std::optional<std::string> exported =
            from ? inbound_->exportSession(it->roomId, it->sessionId, *from) : std::nullopt;
        if (session && exported) {
            queueEncryptedToDevice(*device, "m.forwarded_room_key",
                                   Json{{"algorithm", megolmAlgorithm},
                                        {"room_id", it->roomId},
                                        {"sender_key", session->senderKey},
                                        {"session_id", it->sessionId},
                                        {"session_key", *exported},
                                        {"sender_claimed_ed25519_key", session->signingKey},
                                        {"forwarding_curve25519_key_chain", session->forwardingChain}});
        }
        it = waiting.erase(it);
    }
}

std::optional<std::uint32_t> CryptoMachine::forwardIndex(const IncomingKeyRequest& request,
                                                        const StoredDevice& device)
{
    // Our own trusted devices get all we hold.
    if (request.userId == options_.userId)
        return 0;
    // Another user's device gets our session again from where it got it, and nothing else.
    if (device.blocked)
        return std::nullopt;
    // The answer starts at the index the device was first given. If the session was shared with it
    // at index 40, the export starts at 40 and messages 0 to 39 stay closed to it, because a
    // Megolm ratchet only runs forward.
    return outbound_->sharedIndex(request.roomId, request.sessionId,
                                  deviceAddress(request.userId, request.deviceId));
}

void CryptoMachine::refuseKeyRequest(const IncomingKeyRequest& request)
{
    logLine(CryptoLogLevel::info, "Refused a room key request from " + deviceAddress(request.userId, request.deviceId));
    queueWithheld(request.userId, request.deviceId, "m.unauthorised", "The device is not allowed to have the key.",
                  Json{{"room_id", request.roomId}, {"session_id", request.sessionId}, {"sender_key", request.senderKey}});
}

void CryptoMachine::queueWithheld(const std::string& userId, const std::string& deviceId, const std::string& code,
                                  const std::string& reason, Json about)
{
    // The caller gives the fields that name the session, and the ones common to all withheld
    // notices are added to that copy. The notice goes out unencrypted, so it also reaches a device
    // we have no Olm session with.
    about["algorithm"] = megolmAlgorithm;
    about["code"] = code;
    about["reason"] = reason;
    about["from_device"] = options_.deviceId;
    queuePlainToDevice("m.room_key.withheld", userId, deviceId, about);
}

std::vector<IncomingKeyRequest> CryptoMachine::takeDeferredKeyRequests()
{
    // The exchange leaves the list empty, so each deferred request is handed out once and is then
    // the caller's to keep or drop.
    return std::exchange(pending_->deferred, {});
}

} // namespace tessaly::platform::matrix::crypto
