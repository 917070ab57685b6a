/*
 * Plays a homeserver in memory for several CryptoMachine instances, so that tests can run whole
 * key exchanges without a network. One record per device holds its store, machine, published keys,
 * inbox and the users whose keys changed. send() takes a machine's requests, lets answer() apply
 * them to the server's state and marks them as sent. What this means for other devices waits in
 * their records until sync() hands it over, so a test decides when each machine learns of a
 * change. Keys and signatures are stored as given, without validation, which lets tests publish
 * broken ones.
 */
#include "crypto_machine_fixture.h"

#include "platform/matrix/crypto/memory_crypto_store.h"
#include "platform/matrix/crypto/sqlite_crypto_store.h"

#include <stdexcept>
#include <utility>

namespace tessaly::platform::matrix::crypto::testing {
namespace {

// sync() and uploadKeys() report all one-time keys under this name, without looking at the
// algorithm in the key ids.
constexpr const char* kKeyAlgorithm = "signed_curve25519";
// More rounds than any exchange needs; a machine that keeps asking is broken.
constexpr int kMaxSendRounds = 16;

} // namespace

// The order of the first members matters: they are destroyed in reverse, so the machine goes
// before the store it refers to, and the store before the directory holding its database. A record
// made by publishDeviceKeys() has no store and no machine.
struct FakeHomeserver::Device {
    std::string userId;
    std::string deviceId;
    std::unique_ptr<QTemporaryDir> dir; // SQLite only
    std::unique_ptr<CryptoStore> store;
    std::unique_ptr<CryptoMachine> machine;
    SecretSource secrets;
    Json keys;                               // device_keys, null until uploaded
    std::map<std::string, Json> oneTimeKeys; // "<algorithm>:<key id>" -> signed key
    Json fallbackKeys = Json::object();      // the same form, one key at most
    // Set when a claim hands out the fallback key and cleared by the next upload of one. While it
    // is set, sync() no longer lists the key as unused.
    bool fallbackUsed = false;
    std::vector<ToDeviceEvent> inbox;
    // A set, so several changes to one user between two syncs are reported once.
    std::set<std::string> changedUsers;
};

// Defined here because the destructor has to destroy Device records, and that type is complete
// only in this file.
FakeHomeserver::FakeHomeserver() = default;
FakeHomeserver::~FakeHomeserver() = default;

CryptoMachine& FakeHomeserver::addDevice(const std::string& userId, const std::string& deviceId, StoreKind store,
                                         SecretSource secrets)
{
    auto device = std::make_unique<Device>();
    device->userId = userId;
    device->deviceId = deviceId;
    device->secrets = std::move(secrets);
    // A SQLite device gets just its directory here, since open() creates the store inside it. A
    // memory store is created once and kept, because its content would not survive being rebuilt
    // on a restart.
    if (store == StoreKind::sqlite)
        device->dir = std::make_unique<QTemporaryDir>();
    else
        device->store = std::make_unique<MemoryCryptoStore>();
    // Adding a device under ids already in use destroys the earlier record, and with it the
    // machine that callers may still refer to.
    Device& added = *(devices_[userId][deviceId] = std::move(device));
    return open(added, kPickleKey);
}

CryptoMachine& FakeHomeserver::signIn(const std::string& userId, const std::string& deviceId, StoreKind store,
                                      SecretSource secrets)
{
    CryptoMachine& machine = addDevice(userId, deviceId, store, std::move(secrets));
    // Uploads the keys of the new device, so others can find it right away. After addDevice()
    // alone these requests are still pending.
    send(machine);
    return machine;
}

CryptoMachine& FakeHomeserver::open(Device& device, const std::string& pickleKey)
{
    // The machine holds a reference to the store, so it has to go before the store is replaced.
    device.machine.reset();
    if (device.dir) {
        // Closes the database before it is opened again, so a restarted machine sees only what was
        // written to the file.
        device.store.reset();
        device.store = std::make_unique<SqliteCryptoStore>(device.dir->filePath("crypto.db").toStdString());
    }
    // The clock callback reads the server's time on each call, so changing that one value moves
    // time for all machines. The secrets are not moved out of the record, because a later restart
    // needs them again.
    CryptoMachineOptions options{device.userId, device.deviceId, PickleKey(pickleKey), std::nullopt,
                                 [this] { return now; },
                                 [this](CryptoLogLevel, const std::string& line) { logLines.push_back(line); },
                                 device.secrets};
    device.machine = std::make_unique<CryptoMachine>(*device.store, std::move(options));
    return *device.machine;
}

CryptoMachine& FakeHomeserver::restart(const std::string& userId, const std::string& deviceId,
                                       const std::string& pickleKey)
{
    // Only the store and the machine are reopened: published keys, inbox and pending changes stay
    // as they were. Unknown ids throw std::out_of_range.
    return open(*devices_.at(userId).at(deviceId), pickleKey);
}

CryptoMachine& FakeHomeserver::signInOnStoreOf(const CryptoMachine& old, const std::string& userId,
                                               const std::string& deviceId)
{
    Device& previous = deviceOf(old);
    // The old machine must be gone before its store is moved away, so the caller's reference to it
    // is dead after this call. The old record stays, and its published keys are still served,
    // unless the new device takes the same ids.
    previous.machine.reset();
    auto device = std::make_unique<Device>();
    device->userId = userId;
    device->deviceId = deviceId;
    device->secrets = previous.secrets;
    device->dir = std::move(previous.dir);
    device->store = std::move(previous.store);
    Device& added = *(devices_[userId][deviceId] = std::move(device));
    CryptoMachine& machine = open(added, kPickleKey);
    send(machine);
    return machine;
}

MemoryCryptoStore& FakeHomeserver::memoryStore(const CryptoMachine& machine)
{
    // The cast throws std::bad_cast for a device that uses SQLite.
    return dynamic_cast<MemoryCryptoStore&>(*deviceOf(machine).store);
}

FakeHomeserver::Device& FakeHomeserver::deviceOf(const CryptoMachine& machine)
{
    return *devices_.at(machine.userId()).at(machine.deviceId());
}

// Applies the request to the server's state but does not tell the machine, so a test can hold the
// answer back and deliver it late. Answering the same claim twice uses up two one-time keys.
Json FakeHomeserver::answer(const CryptoMachine& from, const OutgoingRequest& request)
{
    switch (request.kind) {
    case OutgoingRequest::Kind::keysUpload:
        return uploadKeys(deviceOf(from), request.body);
    case OutgoingRequest::Kind::keysQuery:
        return queryKeys(request.body);
    case OutgoingRequest::Kind::keysClaim:
        return claimKeys(request.body);
    case OutgoingRequest::Kind::toDevice:
        sendToDevice(from, request);
        break;
    case OutgoingRequest::Kind::backupUpload:
        return storeBackupKeys(request);
    case OutgoingRequest::Kind::signaturesUpload:
        return uploadSignatures(request.body);
    }
    return Json::object();
}

std::vector<OutgoingRequest> FakeHomeserver::send(CryptoMachine& machine)
{
    std::vector<OutgoingRequest> sent;
    // Answers can lead to new requests, so the loop runs until a round brings none. Rounds 0 to 15
    // are answered; if the seventeenth list is still not empty, it throws.
    for (int round = 0;; ++round) {
        std::vector<OutgoingRequest> requests = machine.outgoingRequests();
        if (requests.empty())
            return sent;
        if (round == kMaxSendRounds)
            throw std::runtime_error("the machine keeps producing requests");
        for (OutgoingRequest& request : requests) {
            machine.markRequestAsSent(request.requestId, answer(machine, request));
            sent.push_back(std::move(request));
        }
    }
}

CryptoSyncOutput FakeHomeserver::sync(CryptoMachine& machine)
{
    Device& device = deviceOf(machine);
    CryptoSyncInput input;
    // Empties the inbox while taking it, so each event is delivered once.
    input.toDevice = std::exchange(device.inbox, {});
    input.changedUsers.assign(device.changedUsers.begin(), device.changedUsers.end());
    device.changedUsers.clear();
    // The count is sent even when it is zero, so the machine can tell that its keys have run out
    // from not having been told anything.
    input.oneTimeKeyCounts.emplace();
    (*input.oneTimeKeyCounts)[kKeyAlgorithm] = static_cast<long long>(device.oneTimeKeys.size());
    input.unusedFallbackKeyTypes.emplace();
    // Once a claim has used the fallback key the list is present but empty, which is how the
    // machine learns that it needs a new one.
    if (!device.fallbackKeys.empty() && !device.fallbackUsed)
        input.unusedFallbackKeyTypes->push_back(kKeyAlgorithm);
    return machine.receiveSyncChanges(input);
}

std::vector<OutgoingRequest> FakeHomeserver::shareRoomKey(CryptoMachine& sender, const std::string& roomId,
                                                          const std::vector<std::string>& users,
                                                          const EncryptionSettings& settings)
{
    sender.updateTrackedUsers(users);
    send(sender);
    // The steps depend on each other: the query above makes the devices known, the claim gets keys
    // for those without a session, and only then can the room key be encrypted for them.
    if (std::optional<OutgoingRequest> claim = sender.missingSessionsRequest(users))
        sender.markRequestAsSent(claim->requestId, answer(sender, *claim));
    std::vector<OutgoingRequest> shares = sender.shareRoomKey(roomId, users, settings);
    for (const OutgoingRequest& share : shares)
        sender.markRequestAsSent(share.requestId, answer(sender, share));
    return shares;
}

Json FakeHomeserver::sendText(CryptoMachine& sender, const std::string& roomId, const std::vector<std::string>& users,
                              const std::string& body, const EncryptionSettings& settings)
{
    // The room key only reaches the recipients' inboxes here, so they have to sync before they can
    // decrypt the returned event.
    shareRoomKey(sender, roomId, users, settings);
    return sender.encryptRoomEvent(roomId, "m.room.message", Json{{"msgtype", "m.text"}, {"body", body}});
}

void FakeHomeserver::publishDeviceKeys(const std::string& userId, const std::string& deviceId, Json keys)
{
    // Creates the record when there is none, so keys can be published for a device that runs no
    // machine.
    std::unique_ptr<Device>& device = devices_[userId][deviceId];
    if (!device) {
        device = std::make_unique<Device>();
        device->userId = userId;
        device->deviceId = deviceId;
    }
    device->keys = std::move(keys);
    keysChanged(userId, deviceId);
}

void FakeHomeserver::publishOneTimeKeys(const std::string& userId, const std::string& deviceId, const Json& keys)
{
    Device& device = *devices_.at(userId).at(deviceId);
    for (const auto& [keyId, key] : keys.items())
        device.oneTimeKeys[keyId] = key;
}

void FakeHomeserver::signOut(const std::string& userId, const std::string& deviceId)
{
    // Null keys hide the device from queries and signature uploads. The record itself stays, so
    // to-device messages and key claims for it still work.
    deviceKeys(userId, deviceId) = nullptr;
    keysChanged(userId, deviceId);
}

// Changing the keys through this reference tells nobody; publishDeviceKeys() also marks the change
// for the other devices.
Json& FakeHomeserver::deviceKeys(const std::string& userId, const std::string& deviceId)
{
    return devices_.at(userId).at(deviceId)->keys;
}

void FakeHomeserver::publishCrossSigningKeys(const CrossSigningKeys& keys)
{
    auto& published = crossSigningKeys_[keys.userId()];
    published["master"] = keys.keyObject(KeyUsage::master);
    // The master key signs the other two, since clients accept them only with its signature.
    for (const KeyUsage usage : {KeyUsage::selfSigning, KeyUsage::userSigning}) {
        Json key = keys.keyObject(usage);
        signJsonWith(keys.key(KeyUsage::master), keys.userId(), key);
        published[usageName(usage)] = std::move(key);
    }
    // An empty device id excludes no device, so the user's own devices are told as well.
    keysChanged(keys.userId(), {});
}

Json& FakeHomeserver::crossSigningKey(const std::string& userId, KeyUsage usage)
{
    return crossSigningKeys_[userId][usageName(usage)];
}

// Looks among the user's uploaded device keys first and then among the cross-signing keys by their
// public key, because an upload uses one id field for both. The pointer leads into the stored
// object, so writing through it changes what later queries return.
Json* FakeHomeserver::signatureTarget(const std::string& userId, const std::string& keyId)
{
    if (const auto user = devices_.find(userId); user != devices_.end())
        if (const auto device = user->second.find(keyId);
            device != user->second.end() && !device->second->keys.is_null())
            return &device->second->keys;
    if (const auto user = crossSigningKeys_.find(userId); user != crossSigningKeys_.end())
        for (auto& [usage, key] : user->second)
            if (crossSigningPublicKeyOf(key) == keyId)
                return &key;
    return nullptr;
}

// Adds the signatures to the keys they are for; no check of their validity.
Json FakeHomeserver::uploadSignatures(const Json& body)
{
    Json failures = Json::object();
    for (const auto& [userId, objects] : body.items()) {
        for (const auto& [keyId, object] : objects.items()) {
            Json* target = signatureTarget(userId, keyId);
            if (!target) {
                // An unknown key is reported on its own, and the other objects in the upload are
                // still applied.
                failures[userId][keyId] = {{"errcode", "M_NOT_FOUND"}, {"error", "no such key"}};
                continue;
            }
            // Merged one signature at a time, so those already present stay. A second signature by
            // the same key replaces the first.
            for (const auto& [signer, signatures] : object.at("signatures").items())
                for (const auto& [signingKey, signature] : signatures.items())
                    (*target)["signatures"][signer][signingKey] = signature;
        }
        keysChanged(userId, {});
    }
    return Json{{"failures", std::move(failures)}};
}

// One-time keys go out once, in the order of their ids, and the fallback key as often as needed.
// With one of each, the first claim gets the one-time key, and the second and third both get the
// fallback.
Json FakeHomeserver::claimKey(const std::string& userId, const std::string& deviceId)
{
    const auto user = devices_.find(userId);
    if (user == devices_.end() || !user->second.count(deviceId))
        return Json::object();
    Device& device = *user->second.at(deviceId);
    if (!device.oneTimeKeys.empty()) {
        const auto first = device.oneTimeKeys.begin();
        Json claimed{{first->first, first->second}};
        device.oneTimeKeys.erase(first);
        return claimed;
    }
    // Without a fallback key this stays false and an empty object is returned, which claimKeys()
    // leaves out of its answer.
    device.fallbackUsed = !device.fallbackKeys.empty();
    return device.fallbackKeys;
}

void FakeHomeserver::deliver(const std::string& userId, const std::string& deviceId, const ToDeviceEvent& event)
{
    const auto user = devices_.find(userId);
    // Messages to an unknown user or device are dropped without an error.
    if (user == devices_.end())
        return;
    for (auto& [id, device] : user->second)
        if (deviceId == "*" || deviceId == id)
            device->inbox.push_back(event);
}

void FakeHomeserver::dropInbox(const CryptoMachine& machine)
{
    deviceOf(machine).inbox.clear();
}

// Marks the user for every device on the server, whether or not it follows that user, since
// choosing whom to query is left to the machine. The device that made the change is left out.
void FakeHomeserver::keysChanged(const std::string& userId, const std::string& deviceId)
{
    for (auto& [otherUser, byDevice] : devices_)
        for (auto& [otherDevice, device] : byDevice)
            if (otherUser != userId || otherDevice != deviceId)
                device->changedUsers.insert(userId);
}

Json FakeHomeserver::uploadKeys(Device& device, const Json& body)
{
    if (const auto keys = body.find("device_keys"); keys != body.end()) {
        device.keys = *keys;
        keysChanged(device.userId, device.deviceId);
    }
    if (const auto keys = body.find("one_time_keys"); keys != body.end())
        publishOneTimeKeys(device.userId, device.deviceId, *keys);
    // A new fallback key replaces the old one and counts as unused again.
    if (const auto keys = body.find("fallback_keys"); keys != body.end()) {
        device.fallbackKeys = *keys;
        device.fallbackUsed = false;
    }
    return Json{{"one_time_key_counts", {{kKeyAlgorithm, device.oneTimeKeys.size()}}}};
}

Json FakeHomeserver::queryKeys(const Json& body)
{
    Json found = Json::object();
    // Returns all devices with keys, whatever devices were asked for. A user the server doesn't
    // know gets an empty list rather than a failure.
    for (const auto& [userId, wanted] : body.at("device_keys").items()) {
        Json listed = Json::object();
        if (const auto user = devices_.find(userId); user != devices_.end())
            for (const auto& [deviceId, device] : user->second)
                if (!device->keys.is_null())
                    listed[deviceId] = device->keys;
        found[userId] = std::move(listed);
    }
    Json answer{{"device_keys", std::move(found)}, {"failures", Json::object()}};
    // The stored usage name becomes the answer's field, so "master" is sent under "master_keys".
    // Users without published keys are simply missing there.
    for (const auto& [userId, wanted] : body.at("device_keys").items())
        if (const auto keys = crossSigningKeys_.find(userId); keys != crossSigningKeys_.end())
            for (const auto& [usage, key] : keys->second)
                answer[usage + "_keys"][userId] = key;
    return answer;
}

Json FakeHomeserver::claimKeys(const Json& body)
{
    // The requested algorithm is not looked at, and a device with no key left is omitted, so the
    // machine has to cope with fewer keys than it asked for.
    Json claimed = Json::object();
    for (const auto& [userId, devices] : body.at("one_time_keys").items())
        for (const auto& [deviceId, algorithm] : devices.items())
            if (Json key = claimKey(userId, deviceId); !key.empty())
                claimed[userId][deviceId] = std::move(key);
    return Json{{"one_time_keys", std::move(claimed)}, {"failures", Json::object()}};
}

void FakeHomeserver::sendToDevice(const CryptoMachine& from, const OutgoingRequest& request)
{
    // The sender is taken from the machine, not from the content, so a message cannot claim
    // another user as its sender.
    for (const auto& [userId, byDevice] : request.body.at("messages").items())
        for (const auto& [deviceId, content] : byDevice.items())
            deliver(userId, deviceId, ToDeviceEvent{from.userId(), request.eventType, content});
}

std::string FakeHomeserver::createBackupVersion()
{
    // Versions count up from "1", and the latest one is the current backup.
    const std::string version = std::to_string(++backupVersions_);
    backups_[version] = Json{{"rooms", Json::object()}};
    return version;
}

Json FakeHomeserver::backupKeys(const std::string& version) const
{
    return backups_.at(version);
}

Json FakeHomeserver::storeBackupKeys(const OutgoingRequest& request)
{
    // Only the newest version takes keys: after two calls of createBackupVersion() an upload for
    // "1" throws. The exception passes through answer() and send() to the test.
    if (request.backupVersion != std::to_string(backupVersions_))
        throw std::runtime_error("M_WRONG_ROOM_KEYS_VERSION");
    Json& rooms = backups_.at(request.backupVersion)["rooms"];
    std::size_t count = 0;
    for (const auto& [roomId, room] : request.body.at("rooms").items())
        for (const auto& [sessionId, data] : room.at("sessions").items()) {
            // A session sent again replaces the stored one, while the other sessions of the room
            // are kept.
            rooms[roomId]["sessions"][sessionId] = data;
            ++count;
        }
    return Json{{"etag", std::to_string(count)}, {"count", count}};
}

} // namespace tessaly::platform::matrix::crypto::testing
