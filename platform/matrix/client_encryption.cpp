/*
 * Drives the crypto machine against the homeserver: sync changes go in, the requests it queues are
 * sent through the Matrix API, and each answer or failure is handed back under the request's id.
 * Queued requests go out in rounds, one round at a time. Encrypting first prepares the room in a
 * fixed order: recipients, their device lists, Olm sessions, then the room key; decrypting is
 * synchronous and turns failures into marked events. Coroutines here may be suspended when the
 * object is destroyed, so a QPointer to it is tested before its members are used again.
 */
#include "platform/matrix/client_encryption.h"

#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/crypto/decryption_error.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_log.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"

#include <QPointer>
#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

namespace tessaly::platform::matrix {
namespace {

using crypto::OutgoingRequest;

// A plain coroutine, not a capturing lambda: its frame owns what it needs.
QCoro::Task<Json> encryptIfRunning(QPointer<ClientEncryption> encryption, std::string roomId, std::string type,
                                   Json content)
{
    // The encryptor handed out by encryptorFor can be kept and called after its object is gone.
    if (!encryption)
        throw std::runtime_error("encryption stopped before the message could be encrypted");
    co_return co_await encryption->encrypt(std::move(roomId), std::move(type), std::move(content));
}

// A key upload the homeserver refused has its own line: the app logs it without the server's words.
const char* sendFailureTitle(OutgoingRequest::Kind kind, const std::exception_ptr& error)
{
    // Only a MatrixError counts as a refusal; a key upload that failed with another exception
    // falls through to the general line.
    if (kind == OutgoingRequest::Kind::keysUpload) {
        try {
            std::rethrow_exception(error);
        } catch (const MatrixError&) {
            return "Key upload was rejected by the homeserver";
        } catch (...) {
        }
    }
    return "Sending an encryption request failed";
}

crypto::CryptoSyncInput cryptoInput(const SyncChanges& changes)
{
    crypto::CryptoSyncInput input;
    for (const ToDeviceMessage& message : changes.toDevice)
        input.toDevice.push_back({message.sender, message.type, message.content});
    input.changedUsers = changes.deviceListsChanged;
    input.leftUsers = changes.deviceListsLeft;
    input.oneTimeKeyCounts = changes.oneTimeKeyCounts;
    input.unusedFallbackKeyTypes = changes.unusedFallbackKeyTypes;
    return input;
}

// An answer that names refused signatures failed, whatever its status.
void refuseSignatureFailures(const Json& answer)
{
    // A missing or empty "failures" object is a success. With entries for "@a:hs" and "@b:hs" the
    // error names "@a:hs, @b:hs".
    const auto failures = answer.find("failures");
    if (failures == answer.end() || !failures->is_object() || failures->empty())
        return;
    std::string refused;
    for (const auto& [userId, keys] : failures->items())
        refused += (refused.empty() ? "" : ", ") + userId;
    throw std::runtime_error("the server refused signatures on keys of " + refused);
}

// The Matrix error code the server failed the request with; empty when it gave none.
std::string errcodeOf(const std::exception_ptr& failure)
{
    // An exception_ptr shows its type only when it is rethrown, so it is thrown and caught on the
    // spot.
    try {
        std::rethrow_exception(failure);
    } catch (const MatrixError& error) {
        return error.errcode();
    } catch (...) {
        return {};
    }
}

// "join" or "invite" while the member event keeps the user in the room, else empty.
std::string presentMembership(const Json& content)
{
    // "leave", "ban", "knock" and a missing membership all come out empty, which callers read as
    // not present.
    std::string membership = crypto::textOf(content, "membership");
    return membership == "join" || membership == "invite" ? membership : std::string();
}

// Whether the sync's events make the room encrypted.
bool namesEncryption(const RoomChanges& room)
{
    // Both lists are searched, since the event that turns encryption on may arrive as state or in
    // the timeline.
    const auto isEncryption = [](const StoredEvent& event) { return event.type == "m.room.encryption"; };
    return std::any_of(room.state.begin(), room.state.end(), isEncryption)
           || std::any_of(room.timeline.begin(), room.timeline.end(), isEncryption);
}

// The users a keys/query body asks about.
std::vector<std::string> queriedUsers(const Json& body)
{
    std::vector<std::string> users;
    for (const auto& [userId, devices] : crypto::objectOf(body, "device_keys").items())
        users.push_back(userId);
    return users;
}

StoredEvent undecryptable(const StoredEvent& event, const std::string& reason)
{
    // Works on a copy that keeps the type, the sender and the encrypted fields; only msgtype and
    // body are set.
    StoredEvent marked = event;
    marked.content["msgtype"] = "m.bad.encrypted";
    marked.content["body"] = "** Unable to decrypt: " + reason + " **";
    return marked;
}

// Our other devices may ask for the backup key we hold.
crypto::CryptoMachineOptions withBackupKeySecret(crypto::CryptoMachineOptions options,
                                                 const ClientEncryption* encryption)
{
    // The earlier source is moved into the lambda before the lambda replaces it, so every other
    // secret name still reaches it. The pointer is taken while the object is under construction
    // and is followed only when the backup key is asked for.
    options.secretSource = [encryption, others = std::move(options.secretSource)](
                               const std::string& name) -> std::optional<std::string> {
        if (name == kBackupKeySecretName)
            return encryption->backupKeySecret();
        return others ? others(name) : std::nullopt;
    };
    return options;
}

} // namespace

// The machine is built on *cryptoStore_, so the class has to declare cryptoStore_ before machine_:
// members are initialised in declaration order, whatever the order of this list. An empty
// olmWorker is replaced by runOffThread.
ClientEncryption::ClientEncryption(std::shared_ptr<MatrixApi> api, MatrixStore& store,
                                   std::unique_ptr<crypto::CryptoStore> cryptoStore,
                                   crypto::CryptoMachineOptions options, OlmWorker olmWorker)
    : api_(std::move(api)), store_(store), cryptoStore_(std::move(cryptoStore)),
      machine_(std::make_unique<crypto::CryptoMachine>(*cryptoStore_, withBackupKeySecret(std::move(options), this))),
      olmWorker_(olmWorker ? std::move(olmWorker) : OlmWorker(runOffThread))
{
    restoreBackupKey();
    trackStoredRooms();
}

ClientEncryption::~ClientEncryption() = default;

// Must be called before the sync is written to the store, because followMemberships compares it
// with the room as stored. Signals are raised only after the machine and members_ have taken the
// sync in, so a slot that calls back meets the new state.
void ClientEncryption::receiveSync(const SyncChanges& changes)
{
    crypto::CryptoSyncOutput output = machine_->receiveSyncChanges(cryptoInput(changes));
    followMemberships(changes);
    announceRoomKeys(output.roomKeys);
    for (const crypto::IncomingKeyRequest& request : machine_->takeDeferredKeyRequests())
        Q_EMIT keyRequestDeferred(request);
    for (const crypto::ToDeviceEvent& event : output.events)
        Q_EMIT toDeviceReceived(event);
    for (const crypto::ReceivedSecret& secret : output.secrets)
        Q_EMIT secretReceived(secret);
    // Not awaited: a QCoro task starts at once and runs on without its handle, and a round that
    // fails is logged inside.
    sendOutgoingRequests();
}

std::string ClientEncryption::requestSecret(const std::string& name)
{
    // The id is returned without waiting for the request to go out; a failed send is only logged.
    std::string requestId = machine_->requestSecret(name);
    sendOutgoingRequests();
    return requestId;
}

void ClientEncryption::cancelSecretRequest(const std::string& requestId)
{
    machine_->cancelSecretRequest(requestId);
    sendOutgoingRequests();
}

void ClientEncryption::announceRoomKeys(const std::vector<crypto::RoomKeyArrival>& keys)
{
    for (const crypto::RoomKeyArrival& key : keys)
        Q_EMIT roomKeyReceived(key.roomId, key.sessionId);
}

std::vector<std::string> ClientEncryption::joinedEncryptedRooms() const
{
    std::vector<std::string> rooms;
    for (const StoredRoom& stored : store_.rooms())
        if (stored.membership == "join" && Room(store_, stored.roomId).state("m.room.encryption"))
            rooms.push_back(stored.roomId);
    return rooms;
}

std::vector<std::string> ClientEncryption::storedRoomMembers() const
{
    // A user who shares two encrypted rooms with us is listed twice.
    std::vector<std::string> users;
    for (const std::string& roomId : joinedEncryptedRooms())
        for (const RoomMember& member : Room(store_, roomId).members())
            users.push_back(member.userId);
    return users;
}

void ClientEncryption::trackStoredRooms()
{
    machine_->updateTrackedUsers(storedRoomMembers());
}

// Keeps two things in step with the sync: the users whose devices the machine tracks, and the
// member lists in members_. Lists are only updated or dropped here; roomRecipients creates them
// when a room is first prepared.
void ClientEncryption::followMemberships(const SyncChanges& changes)
{
    const std::string& ownUser = machine_->userId();
    for (const RoomChanges& room : changes.rooms) {
        if (room.membership != "join") {
            // Without updates the list would go stale, so after a new join roomRecipients loads it
            // again.
            members_.erase(room.roomId);
            continue;
        }
        // Runs before the sync is stored: the store holds the room as it was.
        const Room before(store_, room.roomId);
        const bool wasEncrypted = before.state("m.room.encryption").has_value();
        if (!wasEncrypted && !namesEncryption(room))
            continue;
        // Every member's devices are followed, not only once we send: the
        // trust of their messages is read from them.
        std::vector<std::string> present;
        // In a room that becomes encrypted with this sync the stored members were not followed so
        // far and are added. In one that was encrypted before, only the sync's own member events
        // matter.
        if (!wasEncrypted)
            for (const RoomMember& member : before.members())
                present.push_back(member.userId);
        const auto known = members_.find(room.roomId);
        // State goes before timeline so that the later event wins: a join in the state and a leave
        // in the timeline end with the user erased.
        for (const auto* events : {&room.state, &room.timeline}) {
            for (const StoredEvent& event : *events) {
                if (event.type != "m.room.member" || !event.stateKey)
                    continue;
                std::string membership = presentMembership(event.content);
                if (!membership.empty())
                    present.push_back(*event.stateKey);
                if (known == members_.end())
                    continue;
                if (membership.empty())
                    known->second.erase(*event.stateKey);
                else
                    known->second[*event.stateKey] = std::move(membership);
            }
        }
        // The sync lists the room as joined, so our own entry is "join" whatever an older member
        // event in the batch did to it.
        if (known != members_.end())
            known->second[ownUser] = "join";
        machine_->updateTrackedUsers(present);
    }
}

// Sends one request and reports its outcome to the machine. A failure is reported and then
// rethrown, so callers decide whether to log it or to stop; when this object is gone, success and
// failure alike end silently.
QCoro::Task<void> ClientEncryption::send(OutgoingRequest request)
{
    QPointer<ClientEncryption> self(this);
    // The request may outlive this object (logout); the API it runs on stays until it ends.
    std::shared_ptr<MatrixApi> api = api_;
    // A to-device send fills in no answer, and the machine is given this empty object.
    Json answer = Json::object();
    std::exception_ptr failure;
    try {
        switch (request.kind) {
        case OutgoingRequest::Kind::keysUpload:
            answer = co_await api->uploadKeys(request.body);
            break;
        case OutgoingRequest::Kind::keysQuery:
            answer = co_await api->queryKeys(request.body);
            break;
        case OutgoingRequest::Kind::keysClaim:
            answer = co_await api->claimKeys(request.body);
            break;
        case OutgoingRequest::Kind::toDevice:
            co_await api->sendToDevice(request.eventType, request.requestId, request.body);
            break;
        case OutgoingRequest::Kind::backupUpload:
            answer = co_await api->putBackupKeys(request.backupVersion, request.body);
            break;
        case OutgoingRequest::Kind::signaturesUpload:
            answer = co_await api->uploadSignatures(request.body);
            // Inside the try, so that refused signatures are marked as a failed request and not as
            // a sent one.
            refuseSignatureFailures(answer);
            break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The client may have logged out or been disposed while the request was out.
    if (!self)
        co_return;
    if (failure) {
        machine_->markRequestFailed(request.requestId, errcodeOf(failure));
        if (request.kind == OutgoingRequest::Kind::backupUpload)
            backupUploadFailed(request.backupVersion);
        std::rethrow_exception(failure);
    }
    // Opening sessions from claimed keys goes through the worker, so a claim is settled in
    // takeClaimAnswer instead of here.
    if (request.kind == OutgoingRequest::Kind::keysClaim)
        co_await takeClaimAnswer(request.requestId, std::move(answer));
    else
        machine_->markRequestAsSent(request.requestId, answer);
    if (!self)
        co_return;
    for (const std::string& userId : machine_->takeIdentityChanges())
        Q_EMIT identityChanged(userId);
    // The names come from the request, not the answer, so users for whom the server returned
    // nothing are included.
    if (request.kind == OutgoingRequest::Kind::keysQuery)
        Q_EMIT devicesQueried(queriedUsers(request.body));
}

// Works in three steps: the machine prepares a batch, the worker computes on it, and the machine
// takes the result back. The machine itself is touched only before and after the worker's step.
QCoro::Task<void> ClientEncryption::takeClaimAnswer(std::string requestId, Json answer)
{
    QPointer<ClientEncryption> self(this);
    std::optional<crypto::OlmBatch> batch = machine_->prepareClaimAnswer(requestId, answer);
    if (!batch)
        co_return;
    // A copy: a worker that is a capturing coroutine lambda must outlive this object's own.
    OlmWorker worker = olmWorker_;
    std::optional<crypto::OlmBatch> opened;
    std::exception_ptr failure;
    try {
        opened.emplace(co_await worker(std::move(*batch)));
    } catch (...) {
        failure = std::current_exception();
    }
    // Signed out meanwhile: the new sessions go with the batch; the closed store is not touched.
    if (!self)
        co_return;
    if (failure) {
        // The next claim may go.
        machine_->markRequestFailed(requestId);
        // Passes through send outside its try block, so the request is not marked as failed a
        // second time.
        std::rethrow_exception(failure);
    }
    machine_->finishClaimAnswer(std::move(*opened));
}

void ClientEncryption::acknowledgeIdentityChange(const std::string& userId)
{
    machine_->acknowledgeIdentityChange(userId);
}

// Runs one round after any round already under way, so that requests queued before the call are
// covered even if the running round missed them. Failures are logged, not thrown; a caller that
// needs the result has to ask the machine afterwards.
QCoro::Task<void> ClientEncryption::sendOutgoingRequests()
{
    QPointer<ClientEncryption> self(this);
    // A loop, because releasing wakes every waiter: the first to resume starts its round and the
    // others have to wait again.
    while (roundRunning_) {
        co_await roundWaiters_.wait();
        if (!self)
            co_return;
    }
    roundRunning_ = true;
    try {
        co_await sendRound();
    } catch (...) {
        // A round that broke must not hold back every later one.
        MatrixLog::log(LogLevel::warning, "An encryption send round failed", std::current_exception());
    }
    if (!self)
        co_return;
    // Cleared before the release, or a waiter resumed by it would find the round still running and
    // go back to waiting.
    roundRunning_ = false;
    roundWaiters_.releaseAll();
}

QCoro::Task<void> ClientEncryption::sendRound()
{
    QPointer<ClientEncryption> self(this);
    // The machine is asked again after each batch, since an answer can give rise to new requests.
    // One failure does not stop the rest of its batch, only the batches after it.
    for (std::vector<OutgoingRequest> requests = machine_->outgoingRequests(); !requests.empty();
         requests = machine_->outgoingRequests()) {
        bool failed = false;
        for (OutgoingRequest& request : requests) {
            // Copied because the request is moved away before its failure is logged.
            const OutgoingRequest::Kind kind = request.kind;
            try {
                co_await send(std::move(request));
            } catch (...) {
                failed = true;
                MatrixLog::log(LogLevel::warning, sendFailureTitle(kind, std::current_exception()),
                               std::current_exception());
            }
            if (!self)
                co_return;
        }
        // What failed goes again after the next sync, not in a tight loop.
        if (failed)
            co_return;
    }
}

RoomEventEncryptor ClientEncryption::encryptorFor(std::string roomId)
{
    // Not a coroutine itself: it passes its captures as arguments, which are copied into the frame
    // of encryptIfRunning.
    return [self = QPointer<ClientEncryption>(this), roomId](std::string type, Json content) {
        return encryptIfRunning(self, roomId, std::move(type), std::move(content));
    };
}

QCoro::Task<OutgoingRoomEvent> ClientEncryption::outgoingEvent(std::string roomId, std::string type, Json content)
{
    return outgoingRoomEvent(Room(store_, roomId), std::move(type), std::move(content), encryptorFor(roomId));
}

// Asks the server for the members once per room and keeps the list in members_, where
// followMemberships updates it. Throws when this object is destroyed during the request, since
// there is no list to return.
QCoro::Task<std::vector<std::string>> ClientEncryption::roomRecipients(std::string roomId)
{
    QPointer<ClientEncryption> self(this);
    auto known = members_.find(roomId);
    if (known == members_.end()) {
        std::shared_ptr<MatrixApi> api = api_;
        const Json answer = co_await api->members(roomId);
        if (!self)
            throw std::runtime_error("encryption stopped while the room's members were loading");
        // Starts with ourselves as joined, so our own other devices are covered even if the answer
        // leaves us out.
        std::map<std::string, std::string> present{{machine_->userId(), "join"}};
        if (const auto chunk = answer.find("chunk"); chunk != answer.end() && chunk->is_array())
            for (const Json& event : *chunk) {
                const std::string userId = crypto::textOf(event, "state_key");
                std::string membership = presentMembership(crypto::objectOf(event, "content"));
                if (!userId.empty() && !membership.empty())
                    present.insert_or_assign(userId, std::move(membership));
            }
        known = members_.insert_or_assign(roomId, std::move(present)).first;
    }
    // Invited members read what is sent from their invitation on, unless the history is for joined members only.
    const bool invitedRead = Room(store_, roomId).historyVisibility() != "joined";
    // With one user joined and one invited, a history visibility of "joined" returns the first
    // alone and "shared" returns both.
    std::vector<std::string> users;
    for (const auto& [userId, membership] : known->second)
        if (membership == "join" || invitedRead)
            users.push_back(userId);
    co_return users;
}

QCoro::Task<void> ClientEncryption::refreshDeviceKeys(std::vector<std::string> users)
{
    // Has to come first: queryDevices sends nothing for users who need no query.
    machine_->refreshUsers(users);
    co_await queryDevices(users, "the device keys could not be fetched");
}

// The failure text is held as a bare pointer across suspensions, so it has to outlive the
// coroutine, as a string literal does.
QCoro::Task<void> ClientEncryption::queryDevices(std::vector<std::string> users, const char* failure)
{
    QPointer<ClientEncryption> self(this);
    // A second round covers a device list that changed while the first query ran.
    for (int attempt = 0; attempt < 2 && machine_->needsQuery(users); ++attempt) {
        co_await sendOutgoingRequests();
        if (!self)
            co_return;
    }
    // A failed query was only logged by the round, so it shows here as users who still need one.
    if (machine_->needsQuery(users))
        throw std::runtime_error(failure);
}

// The claim is sent directly and not through a round, so its failure reaches the caller.
QCoro::Task<bool> ClientEncryption::ensureOlmSession(std::string userId, std::string deviceId)
{
    QPointer<ClientEncryption> self(this);
    if (machine_->hasOlmSession(userId, deviceId))
        co_return true;
    if (std::optional<OutgoingRequest> claim = machine_->missingSessionsRequest({userId})) {
        co_await send(std::move(*claim));
        if (!self)
            co_return false;
    }
    // Asked again because a claim can succeed without yielding a key for this device.
    co_return machine_->hasOlmSession(userId, deviceId);
}

// Brings a room to the point where its key is with the recipients' devices. Any failing step ends
// the preparation and is rethrown, but the room is released first. When this object is destroyed
// meanwhile it returns without an error, so callers have to check for that themselves.
QCoro::Task<void> ClientEncryption::prepareRoom(std::string roomId)
{
    QPointer<ClientEncryption> self(this);
    // One preparation per room at a time: a second would share the same key again.
    while (preparing_.count(roomId)) {
        co_await preparingWaiters_.wait();
        if (!self)
            co_return;
    }
    preparing_.insert(roomId);
    std::exception_ptr failure;
    try {
        const std::optional<crypto::EncryptionSettings> settings = Room(store_, roomId).encryption();
        if (!settings)
            throw std::runtime_error("the room is not encrypted");
        // roomRecipients throws when this object is gone, so no check of self is needed after it.
        const std::vector<std::string> users = co_await roomRecipients(roomId);
        machine_->updateTrackedUsers(users);
        // Sharing without them would leave out the devices the failed query would have named.
        co_await queryDevices(users, "the devices of the room's members could not be fetched");
        if (!self)
            co_return;
        // Comes after the device query, which names the devices, and before the share, which needs
        // an Olm session with each device to reach it.
        if (std::optional<OutgoingRequest> claim = machine_->missingSessionsRequest(users)) {
            co_await send(std::move(*claim));
            if (!self)
                co_return;
        }
        OlmWorker worker = olmWorker_; // outlives this object, as above
        crypto::OlmBatch shared = co_await worker(machine_->prepareRoomKeyShare(roomId, users, *settings));
        if (!self)
            co_return;
        std::vector<OutgoingRequest> shares = machine_->finishRoomKeyShare(std::move(shared));
        // Sent one after another; the first failure skips the remaining shares and fails the
        // message.
        for (OutgoingRequest& share : shares) {
            co_await send(std::move(share));
            if (!self)
                co_return;
        }
    } catch (...) {
        // Held back so that the room leaves preparing_ in either case; otherwise every later
        // message to it would wait forever.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // The waiters are shared by all rooms: those of another room wake too, find it still in
    // preparing_ and wait again.
    preparing_.erase(roomId);
    preparingWaiters_.releaseAll();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<Json> ClientEncryption::encrypt(std::string roomId, std::string type, Json content)
{
    QPointer<ClientEncryption> self(this);
    // The key has to be shared before the event is encrypted with it, or recipients would get a
    // message they cannot open.
    co_await prepareRoom(roomId);
    if (!self)
        throw std::runtime_error("encryption stopped before the message could be encrypted");
    co_return machine_->encryptRoomEvent(roomId, type, content);
}

// Standard exceptions do not leave this method: the event comes back marked, with its reason in
// the body. Trust is empty when decryption failed, while a mismatched sender keeps its trust
// value, so callers can tell the two apart.
DecryptedEvent ClientEncryption::decrypt(const std::string& roomId, const StoredEvent& event)
{
    try {
        crypto::DecryptedRoomEvent opened =
            machine_->decryptRoomEvent(roomId, event.eventId, event.sender, event.originServerTs, event.content);
        // Words under a key of another user's device are a forgery: nobody reads them.
        if (opened.trust == crypto::SenderTrust::senderMismatch)
            return {undecryptable(event, "the session's key belongs to another sender"), opened.trust};
        // Only type and content are replaced; id, sender and timestamp remain those of the
        // encrypted event.
        DecryptedEvent decrypted{event, opened.trust};
        decrypted.type = std::move(opened.type);
        decrypted.content = std::move(opened.content);
        return decrypted;
    } catch (const std::exception& error) {
        return {undecryptable(event, error.what()), std::nullopt};
    }
}

QCoro::Task<bool> ClientEncryption::requestRoomKey(std::string roomId, std::string sender, Json encryptedContent)
{
    const bool asked = machine_->requestRoomKey(roomId, sender, encryptedContent);
    if (asked)
        co_await sendOutgoingRequests(); // nothing of this object is touched after it
    // True means that the machine made a request, not that it arrived: a failed send is only
    // logged.
    co_return asked;
}

} // namespace tessaly::platform::matrix
