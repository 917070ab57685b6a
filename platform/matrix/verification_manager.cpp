/*
 * Owns the running verifications, keyed by transaction id, and routes each received message to the
 * one it belongs to. Messages come in through receiveToDevice and receiveSync, which either feed a
 * known flow, adopt a new one or drop the message. Flows of our own begin in requestOwnDevices,
 * requestInRoom or startSas. A flow's changed signal leads to onChanged, which marks proved
 * devices as verified and announces the result once. The KeyVerification pointers handed out stay
 * owned here and end when a timer tick removes the old flow or its first message fails to send.
 */
#include "platform/matrix/verification_manager.h"

#include "platform/matrix/crypto/crypto_machine.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/verification/verification_events.h"
#include "platform/matrix/verification_keys.h"
#include "platform/matrix/verification_sender.h"

#include <QDateTime>
#include <QPointer>
#include <QUuid>
#include <algorithm>
#include <deque>
#include <utility>
#include <exception>
#include <stdexcept>

namespace tessaly::platform::matrix {
namespace {

using verification::VerificationRequest;
using verification::VerificationState;
using verification::VerificationTransport;
namespace event = verification::event;

// A request may be up to 600000 ms old or 300000 ms ahead of our clock. The first limit also
// serves as the time a finished flow is kept after its last activity.
constexpr long long kMaxAgeMs = 10 * 60 * 1000;
constexpr long long kMaxAheadMs = 5 * 60 * 1000;
constexpr int kTickMs = 5000;
const std::vector<std::string> kSasOnly{std::string(verification::method::sas)};
const std::vector<std::string> kSasAndQr{std::string(verification::method::sas),
                                         std::string(verification::method::qrShow),
                                         std::string(verification::method::qrScan),
                                         std::string(verification::method::reciprocate)};

// Only these two states let checkTimeouts drop a flow; one in another state stays, however long it
// has been idle.
bool finished(VerificationState state)
{
    return state == VerificationState::done || state == VerificationState::error;
}

} // namespace

VerificationManager::VerificationManager(VerificationIdentity us, std::shared_ptr<VerificationSender> sender,
                                         std::shared_ptr<VerificationKeys> keys, Clock clock)
    : us_(std::move(us))
    , sender_(std::move(sender))
    , keys_(std::move(keys))
    , clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
    // The tick only sets how often timeouts are looked at, so one may be noticed up to about five
    // seconds late.
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &VerificationManager::checkTimeouts);
    timer_.start();
}

VerificationManager::~VerificationManager() = default;

verification::VerificationRequestSetup VerificationManager::setup(std::string theirUserId, std::string theirDeviceId,
                                                                  VerificationTransport transport) const
{
    // Captures the key store and a copy of the user id, not this object. The key is looked up when
    // the flow asks for it, since follow may have fetched it only after the flow began. The copies
    // must be made before theirUserId is moved below.
    auto theirKey = [keys = keys_, userId = theirUserId](const std::string& deviceId) {
        return keys->ed25519Key(userId, deviceId);
    };
    // QR methods are offered only if master keys can be had right now; with no provider set, or no
    // answer from it, the flow offers SAS alone.
    std::optional<verification::MasterKeys> qr = masterKeys_ ? masterKeys_(theirUserId) : std::nullopt;
    const std::vector<std::string>& methods = qr ? kSasAndQr : kSasOnly;
    // Looked up when the MACs go, once their keys may have been fetched.
    auto masterKeys = [keys = masterKeys_, userId = theirUserId] {
        return keys ? keys(userId) : std::optional<verification::MasterKeys>();
    };
    return {.us = {us_.userId, us_.deviceId},
            .ourKey = us_.ed25519Key,
            .theirUserId = std::move(theirUserId),
            .theirDeviceId = std::move(theirDeviceId),
            .transport = std::move(transport),
            .methods = methods,
            .clock = clock_,
            .theirDeviceKey = std::move(theirKey),
            .qr = std::move(qr),
            .masterKeys = std::move(masterKeys)};
}

// Takes ownership under the flow's own id and listens for its changes. The connection is made
// before the first message is handed over or sent, so that no change of state is missed.
KeyVerification* VerificationManager::adopt(VerificationRequest flow, std::vector<std::string> requestedDevices)
{
    auto owned = std::make_unique<KeyVerification>(std::move(flow), sender_, std::move(requestedDevices));
    KeyVerification* verification = owned.get();
    connect(verification, &KeyVerification::changed, this, [this, verification] { onChanged(verification); });
    verifications_[verification->id()] = std::move(owned);
    return verification;
}

bool VerificationManager::fresh(long long timestamp) const
{
    const long long now = clock_();
    // Both limits are inclusive: with now at 1000000, a timestamp of 400000 still passes and
    // 399999 does not, and 1300000 passes while 1300001 does not.
    return now - timestamp <= kMaxAgeMs && timestamp - now <= kMaxAheadMs;
}

void VerificationManager::receiveToDevice(const crypto::ToDeviceEvent& message)
{
    const auto envelope = verification::toDeviceEnvelope(message.type, message.content);
    if (!envelope)
        return;
    const std::string fromDevice = crypto::textOf(message.content, "from_device");
    // Our own message come back to this device. One from another device of ours goes on, as that
    // is how own devices are verified.
    if (message.sender == us_.userId && fromDevice == us_.deviceId)
        return;
    if (KeyVerification* known = find(envelope->transactionId)) {
        // Devices count as different only if both are named. Messages without from_device still
        // get through, as do answers to a request sent to several devices, whose flow starts with
        // no device id.
        const bool otherDevice = !fromDevice.empty() && !known->otherDeviceId().empty() &&
                                 fromDevice != known->otherDeviceId();
        if (!known->roomId() && message.sender == known->otherUserId() && !otherDevice)
            known->receive(message.type, message.content);
        // A message with a known id that fails the checks ends here as well, so that nobody can
        // open a second flow under an id in use.
        return;
    }
    // Only two messages may open a flow: a request with a fresh integer timestamp, or a start,
    // which opens one without a request and has no timestamp checked here.
    if (envelope->eventType == event::request) {
        const auto timestamp = message.content.find("timestamp");
        if (timestamp == message.content.end() || !timestamp->is_number_integer() ||
            !fresh(timestamp->get<long long>()))
            return;
    } else if (envelope->eventType != event::start) {
        return;
    }
    if (fromDevice.empty())
        return;
    // Asks for the sender's device list early, since the flow will need their key to check the
    // MAC.
    keys_->follow(message.sender);
    KeyVerification* verification = adopt(VerificationRequest::incoming(
        setup(message.sender, fromDevice, VerificationTransport::toDevice(envelope->transactionId))));
    receiveNew(verification, message.type, message.content);
}

void VerificationManager::receiveRoomEvent(const std::string& roomId, const StoredEvent& received)
{
    const auto envelope = verification::roomEnvelope(received.type, received.content, received.eventId);
    if (!envelope)
        return;
    const std::string fromDevice = crypto::textOf(received.content, "from_device");
    // Our own echoes are not for us; another device of ours answering a
    // request to us ends it here.
    if (received.sender == us_.userId) {
        // With two devices of ours, A and B, a ready from B reaches A with B as from_device and
        // dismisses A's flow, while B ignores the echo of its own. A cancel needs no from_device
        // and dismisses in either case.
        KeyVerification* known = find(envelope->transactionId);
        const bool otherDeviceOfOurs = envelope->eventType == event::ready ? fromDevice != us_.deviceId
                                                                           : envelope->eventType == event::cancel;
        if (known && known->roomId() == roomId && otherDeviceOfOurs)
            known->dismiss();
        return;
    }
    if (KeyVerification* known = find(envelope->transactionId)) {
        const bool otherDevice = !fromDevice.empty() && !known->otherDeviceId().empty() &&
                                 fromDevice != known->otherDeviceId();
        // The order of the checks matters: firstSight comes last, so an event from the wrong room,
        // sender or device never reaches it.
        if (known->roomId() == roomId && received.sender == known->otherUserId() && !otherDevice &&
            known->firstSight(received.eventId))
            known->receive(received.type, received.content);
        return;
    }
    if (envelope->eventType != event::request) {
        // This may be the answer to a request of ours whose event id we have not been told yet, so
        // it is kept for requestInRoom to replay.
        keepUnmatched(roomId, received);
        return;
    }
    // Everyone in the room sees the request, so one addressed to another user is ignored here.
    if (crypto::textOf(received.content, "to") != us_.userId ||
        fromDevice.empty() || !fresh(received.originServerTs))
        return;
    keys_->follow(received.sender);
    KeyVerification* verification = adopt(VerificationRequest::incoming(
        setup(received.sender, fromDevice, VerificationTransport::room(roomId, received.eventId))));
    // The request does not pass through the branch for known flows, so its event id is given to
    // firstSight here, before the flow handles it.
    verification->firstSight(received.eventId);
    receiveNew(verification, received.type, received.content);
}

void VerificationManager::receiveNew(KeyVerification* verification, const std::string& type,
                                     const nlohmann::ordered_json& content)
{
    verification->receive(type, content);
    // Announced only if the first message left the flow waiting for the user's consent; a flow
    // that went to another state at once is not reported as a request.
    if (verification->state() == VerificationState::askAccept)
        Q_EMIT requestReceived(verification);
}

void VerificationManager::receiveSync(const SyncChanges& changes)
{
    for (const RoomChanges& room : changes.rooms) {
        if (room.membership != "join")
            continue;
        for (const StoredEvent& received : room.timeline) {
            // Events in the clear are passed on whatever their age, as receiveRoomEvent checks the
            // age of requests itself. Encrypted ones need the decryption hook and a fresh server
            // time.
            if (received.type != "m.room.encrypted") {
                receiveRoomEvent(room.roomId, received);
                continue;
            }
            // Only recent events can belong to a live verification; history
            // (a first sync) is not worth opening for it.
            if (decrypt_ && fresh(received.originServerTs))
                receiveRoomEvent(room.roomId, decrypt_(room.roomId, received));
        }
    }
}

void VerificationManager::checkTimeouts()
{
    const long long now = clock_();
    for (auto it = verifications_.begin(); it != verifications_.end();) {
        KeyVerification& verification = *it->second;
        // Called before the state is read, so a flow that times out on this tick is already seen
        // in its new state.
        verification.checkTimeout();
        if (finished(verification.state()) && now - verification.lastActivity() > kMaxAgeMs) {
            // Its id leaves the reported set together with the flow, so that set does not grow
            // forever. The erase returns the next iterator, which is why only the other branch
            // advances.
            reported_.erase(it->first);
            it = verifications_.erase(it);
        } else {
            ++it;
        }
    }
}

void VerificationManager::onChanged(KeyVerification* verification)
{
    // The changed signal may fire several times in the done state. The insert runs only once the
    // state is done and succeeds only the first time, so later signals return here.
    if (verification->state() != VerificationState::done || !reported_.insert(verification->id()).second)
        return;
    const std::vector<std::string> keyIds = verification->verifiedKeys();
    constexpr std::string_view kDeviceKey = "ed25519:";
    // A QR code may prove their master key instead; its signing is wired elsewhere.
    for (const std::string& keyId : keyIds) {
        const std::string deviceId = keyId.starts_with(kDeviceKey) ? keyId.substr(kDeviceKey.size()) : std::string();
        // For "ed25519:ABC" the device id is "ABC". A proved master key has the same prefix, but
        // no device bears its public key as id, so the empty key lookup leaves it out.
        if (!deviceId.empty() && !keys_->ed25519Key(verification->otherUserId(), deviceId).empty())
            keys_->markVerified(verification->otherUserId(), deviceId);
    }
    Q_EMIT verified(verification->otherUserId(), verification->otherDeviceId(), keyIds);
}

QCoro::Task<KeyVerification*> VerificationManager::requestOwnDevices(std::optional<std::string> deviceId)
{
    std::vector<std::string> devices = keys_->deviceIds(us_.userId);
    std::erase(devices, us_.deviceId);
    if (deviceId) {
        // Blocked devices are missing from the list too, so naming one is refused like an unknown
        // one. As this is a coroutine, the caller gets the exception when awaiting the task.
        if (*deviceId == us_.deviceId || std::find(devices.begin(), devices.end(), *deviceId) == devices.end())
            throw std::invalid_argument("the device is not another known device of this account");
        devices = {*deviceId};
    }
    if (devices.empty())
        throw std::invalid_argument("this account has no other device to verify with");
    std::shared_ptr<VerificationSender> sender = sender_;
    const std::string transactionId = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    const VerificationTransport transport = VerificationTransport::toDevice(transactionId);
    // With one target the flow is tied to it from the start. With two or more the id stays empty,
    // so that the answer of whichever device comes first is let through.
    const std::string onlyDevice = devices.size() == 1 ? devices.front() : std::string();
    verification::VerificationRequestSetup ours = setup(us_.userId, onlyDevice, transport);
    const verification::VerificationMessage request =
        transport.request(us_.deviceId, ours.methods, us_.userId, clock_());
    // Adopted before sending, so that a quick answer finds it.
    adopt(VerificationRequest::outgoing(std::move(ours)), devices);
    QCoro::Task<void> sending = sender->sendToDevices(us_.userId, devices, request.eventType, request.content);
    KeyVerification* kept = co_await keepIfSent(transactionId, std::move(sending));
    co_return kept;
}

QCoro::Task<KeyVerification*> VerificationManager::requestInRoom(std::string roomId, std::string userId)
{
    if (userId == us_.userId)
        throw std::invalid_argument("our own devices are verified with to-device messages, not in a room");
    keys_->follow(userId);
    QPointer<VerificationManager> self(this);
    std::shared_ptr<VerificationSender> sender = sender_;
    const VerificationTransport unsent = VerificationTransport::room(roomId);
    verification::VerificationRequestSetup ours = setup(userId, {}, unsent);
    // Built from the same setup the flow will use, so the methods offered and the methods the flow
    // expects agree. The transport has no event id yet, and the room form of the request needs
    // none.
    const verification::VerificationMessage request = unsent.request(us_.deviceId, ours.methods, userId, clock_());
    const std::string eventId = co_await sender->sendToRoom(roomId, request.eventType, request.content);
    if (!self)
        throw std::runtime_error("verification stopped while the request was sent");
    // The server assigns the event id, so only now can the flow be given its transaction id and be
    // adopted. This is the reverse of the to-device order, where we choose the id ourselves.
    ours.transport = VerificationTransport::room(roomId, eventId);
    KeyVerification* verification = adopt(VerificationRequest::outgoing(std::move(ours)));
    // A quick answer may have come with a sync before the send returned.
    std::deque<std::pair<std::string, StoredEvent>> early = std::exchange(unmatched_, {});
    for (const auto& [room, received] : early)
        receiveRoomEvent(room, received);
    co_return verification;
}

void VerificationManager::keepUnmatched(const std::string& roomId, const StoredEvent& received)
{
    constexpr std::size_t kKept = 50;
    unmatched_.emplace_back(roomId, received);
    // The limit is shared by all rooms: the 51st event pushes out the oldest, so an answer can be
    // lost if that many others come before the send returns.
    if (unmatched_.size() > kKept)
        unmatched_.pop_front();
}

QCoro::Task<KeyVerification*> VerificationManager::startSas(std::string userId, std::string deviceId)
{
    // Without their key the MAC could not be checked at the end, so an unknown device is refused
    // before anything is sent.
    if (keys_->ed25519Key(userId, deviceId).empty())
        throw std::invalid_argument("the keys of that device are not known");
    const std::string transactionId = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    KeyVerification* verification = adopt(
        VerificationRequest::withoutRequest(setup(userId, deviceId, VerificationTransport::toDevice(transactionId))));
    QCoro::Task<void> sending = verification->startSas();
    KeyVerification* kept = co_await keepIfSent(transactionId, std::move(sending));
    co_return kept;
}

// Waits for the first message of a flow that is already adopted and takes the flow out again if
// sending failed. The id is taken by value because it is needed after the wait.
QCoro::Task<KeyVerification*> VerificationManager::keepIfSent(std::string id, QCoro::Task<void> sending)
{
    QPointer<VerificationManager> self(this);
    std::exception_ptr failure;
    try {
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked before any member is touched, as the manager may have been destroyed during the
    // wait.
    if (!self)
        throw std::runtime_error("verification stopped while its first message was sent");
    if (failure) {
        verifications_.erase(id);
        std::rethrow_exception(failure);
    }
    // Looked up afresh because the flow may have been removed in the meantime, in which case the
    // caller gets null.
    co_return find(id);
}

KeyVerification* VerificationManager::find(const std::string& id) const
{
    const auto it = verifications_.find(id);
    return it == verifications_.end() ? nullptr : it->second.get();
}

std::vector<KeyVerification*> VerificationManager::verifications() const
{
    // The pointers are borrowed: a later timer tick or a failed send may destroy what they point
    // to, so they should not be stored.
    std::vector<KeyVerification*> out;
    for (const auto& [id, verification] : verifications_)
        out.push_back(verification.get());
    return out;
}

} // namespace tessaly::platform::matrix
