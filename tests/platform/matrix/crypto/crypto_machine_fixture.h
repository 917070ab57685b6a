#pragma once

#include "platform/matrix/crypto/crypto_machine.h"

#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessaly::platform::matrix::crypto {
class MemoryCryptoStore;
}

namespace tessaly::platform::matrix::crypto::testing {

using Json = nlohmann::ordered_json;

enum class StoreKind { memory, sqlite };

inline const std::string kPickleKey = "pickle key of the fixture";

using SecretSource = std::function<std::optional<std::string>(const std::string& name)>;

// A homeserver in memory for a few crypto machines: it keeps their keys,
// answers their requests and carries to-device messages to the next sync of
// the device they are for.
class FakeHomeserver {
public:
    FakeHomeserver();
    ~FakeHomeserver();

    // Every machine reads this clock (milliseconds).
    long long now = 1700000000000;
    // What the machines logged, in order.
    std::vector<std::string> logLines;

    CryptoMachine& addDevice(const std::string& userId, const std::string& deviceId,
                             StoreKind store = StoreKind::memory, SecretSource secrets = {});
    // addDevice, then the machine uploads its keys.
    CryptoMachine& signIn(const std::string& userId, const std::string& deviceId,
                          StoreKind store = StoreKind::memory, SecretSource secrets = {});
    // Destroys the machine and opens it again over its store (reopened from disk
    // for SQLite). Throws what the machine throws; the device is then offline.
    CryptoMachine& restart(const std::string& userId, const std::string& deviceId,
                           const std::string& pickleKey = kPickleKey);
    // A new sign-in over the store of another device, as a second login in
    // the same app data: the old device's machine goes, its keys stay listed;
    // the new device is added and uploads its keys.
    CryptoMachine& signInOnStoreOf(const CryptoMachine& old, const std::string& userId, const std::string& deviceId);
    MemoryCryptoStore& memoryStore(const CryptoMachine& machine);

    // The server's answer to one request of the machine.
    Json answer(const CryptoMachine& from, const OutgoingRequest& request);
    // Sends the machine's requests until it has none left; returns them.
    std::vector<OutgoingRequest> send(CryptoMachine& machine);
    // One sync of the machine's device.
    CryptoSyncOutput sync(CryptoMachine& machine);

    // What a client does before it encrypts in a room: query, claim, share.
    // Returns the shares; the recipients still have to sync.
    std::vector<OutgoingRequest> shareRoomKey(CryptoMachine& sender, const std::string& roomId,
                                              const std::vector<std::string>& users,
                                              const EncryptionSettings& settings = {});
    // shareRoomKey, then the m.room.encrypted content of an m.text message.
    Json sendText(CryptoMachine& sender, const std::string& roomId, const std::vector<std::string>& users,
                  const std::string& body, const EncryptionSettings& settings = {});

    // As if that device had uploaded these device keys.
    void publishDeviceKeys(const std::string& userId, const std::string& deviceId, Json keys);
    // As if that device had uploaded these one-time keys: {"<algorithm>:<id>": signed key}.
    void publishOneTimeKeys(const std::string& userId, const std::string& deviceId, const Json& keys);
    // As if the device had signed out: keys/query lists it no more and the
    // other devices see the user's list change. Its machine stays, to show
    // what still reaches it.
    void signOut(const std::string& userId, const std::string& deviceId);
    // The device keys the server hands out for that entry.
    Json& deviceKeys(const std::string& userId, const std::string& deviceId);
    // As device_signing/upload would: the public keys, the sub-keys signed by the master key.
    void publishCrossSigningKeys(const CrossSigningKeys& keys);
    // The user's key of that usage as keys/query hands it out, null when none.
    Json& crossSigningKey(const std::string& userId, KeyUsage usage);
    // One key of the device as keys/claim hands it out: {"<algorithm>:<id>": key}, else empty.
    Json claimKey(const std::string& userId, const std::string& deviceId);
    // deviceId "*" reaches every device of the user.
    void deliver(const std::string& userId, const std::string& deviceId, const ToDeviceEvent& event);
    // As if the machine's device never got the to-device messages waiting for it.
    void dropInbox(const CryptoMachine& machine);

    // The key backup: a new version becomes the current one; uploads to an
    // older version are refused. Returns the version.
    std::string createBackupVersion();
    // The answer of GET room_keys/keys for that version: {rooms}.
    Json backupKeys(const std::string& version) const;

private:
    struct Device;
    Device& deviceOf(const CryptoMachine& machine);
    CryptoMachine& open(Device& device, const std::string& pickleKey);
    void keysChanged(const std::string& userId, const std::string& deviceId);
    Json uploadKeys(Device& device, const Json& body);
    Json queryKeys(const Json& body);
    Json claimKeys(const Json& body);
    void sendToDevice(const CryptoMachine& from, const OutgoingRequest& request);
    Json storeBackupKeys(const OutgoingRequest& request);
    Json uploadSignatures(const Json& body);
    Json* signatureTarget(const std::string& userId, const std::string& keyId);

    // By user, then device id.
    std::map<std::string, std::map<std::string, std::unique_ptr<Device>>> devices_;
    // By version: {rooms}; the last one is current.
    std::map<std::string, Json> backups_;
    // By user, then usage name.
    std::map<std::string, std::map<std::string, Json>> crossSigningKeys_;
    int backupVersions_ = 0;
};

} // namespace tessaly::platform::matrix::crypto::testing
