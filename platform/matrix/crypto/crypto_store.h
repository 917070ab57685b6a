#pragma once

#include <nlohmann/json.hpp>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessaly::platform::matrix::crypto {

// The user and device an Olm account was made for.
struct AccountOwner {
    std::string userId;
    std::string deviceId;
    bool operator==(const AccountOwner&) const = default;
};

// A device's keys as the server gave them (signed JSON kept whole) and our
// judgement of it.
struct StoredDevice {
    std::string userId;
    std::string deviceId;
    nlohmann::ordered_json keys; // the device_keys object, signatures included
    bool verified = false;
    bool blocked = false;
    // "<user id>|<key id>" of each signature we checked on these keys.
    std::set<std::string> validatedSignatures;
    std::optional<long long> lastActiveMs;
    // One of our own devices the user said is theirs: it gets room keys
    // though our identity does not sign it.
    bool ownerConfirmed = false;
    bool operator==(const StoredDevice&) const = default;
};

struct StoredCrossSigningKey {
    std::string userId;
    std::string publicKey;
    nlohmann::ordered_json key; // the cross-signing key object as the server gave it
    bool verified = false;
    bool blocked = false;
    // A master key that replaced one we had verified, until verified or acknowledged.
    bool identityChanged = false;
    bool operator==(const StoredCrossSigningKey&) const = default;
};

// The seeds of our own cross-signing keys, each encrypted with the pickle key.
struct StoredCrossSigningSeeds {
    std::string master;
    std::string selfSigning;
    std::string userSigning;
    bool operator==(const StoredCrossSigningSeeds&) const = default;
};

// The key backup version our room keys go up to.
struct StoredBackup {
    std::string version;
    std::string publicKey; // as the version's auth data names it
    // The backup's private key sealed with the pickle key; absent when we were not given it.
    std::optional<std::string> privateKey;
    bool operator==(const StoredBackup&) const = default;
};

// A user whose device list we follow; outdated until the next keys/query.
struct TrackedUser {
    std::string userId;
    bool outdated = true;
    bool operator==(const TrackedUser&) const = default;
};

struct StoredOlmSession {
    std::string senderKey; // the other device's curve25519 key
    std::string sessionId;
    std::string pickle;    // encrypted with the pickle key
    long long createdMs = 0;
    long long lastUsedMs = 0;
    bool operator==(const StoredOlmSession&) const = default;
};

struct StoredInboundGroupSession {
    std::string roomId;
    std::string sessionId;
    std::string senderKey;          // curve25519 key of the device that created it
    std::string signingKey;         // the ed25519 key that device claimed
    std::vector<std::string> forwardingChain; // curve25519 keys it passed through
    std::string pickle;
    // Not known to come from the creating device: forwarded or from a backup,
    // and not yet received over Olm from that device itself.
    bool imported = false;
    bool operator==(const StoredInboundGroupSession&) const = default;
};

struct GroupSessionId {
    std::string roomId;
    std::string sessionId;
    auto operator<=>(const GroupSessionId&) const = default;
};

// The event a Megolm message index first opened; the index opens for no other.
struct OpenedMessageIndex {
    std::string eventId;
    long long originServerTs = 0;
    bool operator==(const OpenedMessageIndex&) const = default;
};

struct StoredOutboundGroupSession {
    std::string roomId;
    std::string sessionId;
    std::string pickle;
    long long createdMs = 0;
    long long messageCount = 0;
    // "<user id>|<device id>" of each device the key went to, with the
    // message index the key it got starts at.
    std::map<std::string, std::uint32_t> sharedWith;
    bool operator==(const StoredOutboundGroupSession&) const = default;
};

// A room key we asked our other devices for.
struct StoredKeyRequest {
    std::string requestId;
    std::string roomId;
    std::string sessionId;
    std::string senderKey;
    std::string algorithm;
    bool sent = false;
    bool operator==(const StoredKeyRequest&) const = default;
};

// Where the crypto machine keeps its state. Pickles come in already encrypted;
// the store never sees a key in the clear.
class CryptoStore {
public:
    virtual ~CryptoStore() = default;

    // The own device: account pickle and whether its device keys were uploaded.
    virtual std::optional<std::string> accountPickle() = 0;
    virtual void saveAccountPickle(const std::string& pickle) = 0;
    virtual bool deviceKeysUploaded() = 0;
    virtual void setDeviceKeysUploaded(bool uploaded) = 0;
    // Absent in stores of older builds.
    virtual std::optional<AccountOwner> accountOwner() = 0;
    virtual void saveAccountOwner(const AccountOwner& owner) = 0;
    // Forgets what only the owner device can use: the account with its owner
    // and upload flag, the Olm sessions, outbound group sessions, key requests
    // and the owner's own device record. Everything else stays.
    virtual void forgetOwnDevice() = 0;

    virtual std::vector<StoredDevice> devices(const std::string& userId) = 0;
    virtual std::optional<StoredDevice> device(const std::string& userId, const std::string& deviceId) = 0;
    // Replaces all of a user's devices.
    virtual void replaceDevices(const std::string& userId, const std::vector<StoredDevice>& devices) = 0;
    virtual void saveDevice(const StoredDevice& device) = 0;

    virtual std::vector<StoredCrossSigningKey> crossSigningKeys(const std::string& userId) = 0;
    virtual void saveCrossSigningKey(const StoredCrossSigningKey& key) = 0;
    virtual void deleteCrossSigningKey(const std::string& userId, const std::string& publicKey) = 0;

    // Our own cross-signing private keys; one set at most.
    virtual std::optional<StoredCrossSigningSeeds> crossSigningSeeds() = 0;
    virtual void saveCrossSigningSeeds(const StoredCrossSigningSeeds& seeds) = 0;
    virtual void deleteCrossSigningSeeds() = 0;

    // The enabled key backup; one at most.
    virtual std::optional<StoredBackup> enabledBackup() = 0;
    virtual void saveEnabledBackup(const StoredBackup& backup) = 0;
    virtual void deleteEnabledBackup() = 0;

    virtual std::vector<TrackedUser> trackedUsers() = 0;
    virtual void saveTrackedUser(const TrackedUser& user) = 0;
    virtual void removeTrackedUser(const std::string& userId) = 0;

    // Newest use first.
    virtual std::vector<StoredOlmSession> olmSessions(const std::string& senderKey) = 0;
    virtual void saveOlmSession(const StoredOlmSession& session) = 0;
    // Sessions are never deleted one by one, so the counts only grow until
    // forgetOwnDevice or clear: fewer than before means the store lost some.
    virtual std::size_t olmSessionCount() = 0;
    virtual std::size_t inboundGroupSessionCount() = 0;

    virtual std::optional<StoredInboundGroupSession> inboundGroupSession(const std::string& roomId,
                                                                         const std::string& sessionId) = 0;
    virtual std::vector<StoredInboundGroupSession> inboundGroupSessions(const std::string& roomId) = 0;
    // Saving a session again clears its backup mark, so a better copy goes up too.
    virtual void saveInboundGroupSession(const StoredInboundGroupSession& session) = 0;
    // Up to `limit` sessions not yet in that backup version, by room and session id.
    virtual std::vector<StoredInboundGroupSession> inboundGroupSessionsToBackUp(const std::string& version,
                                                                                std::size_t limit) = 0;
    virtual void markInboundGroupSessionsBackedUp(const std::string& version,
                                                  const std::vector<GroupSessionId>& sessions) = 0;

    virtual std::optional<OpenedMessageIndex> openedMessageIndex(const GroupSessionId& session,
                                                                 std::uint32_t messageIndex) = 0;
    virtual void saveOpenedMessageIndex(const GroupSessionId& session, std::uint32_t messageIndex,
                                        const OpenedMessageIndex& opened) = 0;

    virtual std::optional<StoredOutboundGroupSession> outboundGroupSession(const std::string& roomId) = 0;
    virtual void saveOutboundGroupSession(const StoredOutboundGroupSession& session) = 0;
    virtual void deleteOutboundGroupSession(const std::string& roomId) = 0;

    virtual std::vector<StoredKeyRequest> keyRequests() = 0;
    virtual std::optional<StoredKeyRequest> keyRequest(const std::string& roomId, const std::string& sessionId) = 0;
    virtual void saveKeyRequest(const StoredKeyRequest& request) = 0;
    virtual void deleteKeyRequest(const std::string& requestId) = 0;

    // The work runs in one transaction: all of it is stored or none.
    virtual void transaction(const std::function<void()>& work) = 0;
    // Forgets everything (logout).
    virtual void clear() = 0;
};

} // namespace tessaly::platform::matrix::crypto
