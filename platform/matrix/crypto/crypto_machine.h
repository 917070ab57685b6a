#pragma once

#include "platform/matrix/crypto/cross_signing.h"
#include "platform/matrix/crypto/crypto_log.h"
#include "platform/matrix/crypto/crypto_store.h"
#include "platform/matrix/crypto/encryption_settings.h"
#include "platform/matrix/crypto/olm_batch.h"
#include "platform/matrix/crypto/outgoing_request.h"
#include "platform/matrix/crypto/pickle_key.h"
#include "platform/matrix/crypto/sender_trust.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tessaly::platform::matrix::crypto {

enum class RoomKeyShare;
class DecryptionError;
class DeviceList;
struct CrossSigningIdentity;
class InboundGroupSessions;
class OlmAccountHolder;
class OlmSessions;
class OutboundGroupSessions;
class PkDecryptionHolder;

struct CryptoMachineOptions {
    std::string userId;
    std::string deviceId;
    PickleKey pickleKey{std::string()};
    // This device's account pickle kept elsewhere, used when the store holds
    // no account of this device (none yet, or another device's).
    std::optional<std::string> fallbackAccountPickle;
    // Milliseconds since the epoch.
    std::function<long long()> clock;
    CryptoLog log;
    // The secrets we can give our other verified devices by name; the
    // cross-signing seeds the machine holds are answered without it.
    std::function<std::optional<std::string>(const std::string& name)> secretSource;
};

struct ToDeviceEvent {
    std::string sender;
    std::string type;
    nlohmann::ordered_json content;
};

// What one sync brought for encryption.
struct CryptoSyncInput {
    std::vector<ToDeviceEvent> toDevice;
    std::vector<std::string> changedUsers;
    std::vector<std::string> leftUsers;
    // Absent when the sync carried no counts. Servers leave out the
    // algorithms that have none left.
    std::optional<std::map<std::string, long long>> oneTimeKeyCounts;
    // Absent when the server does not report them.
    std::optional<std::vector<std::string>> unusedFallbackKeyTypes;
};

struct RoomKeyArrival {
    std::string roomId;
    std::string sessionId;
    bool operator==(const RoomKeyArrival&) const = default;
};

// A secret one of our verified devices sent in answer to requestSecret.
struct ReceivedSecret {
    std::string requestId;
    std::string name;
    std::string secret;
    std::string deviceId;
};

struct CryptoSyncOutput {
    // Decrypted to-device events and plain ones the machine does not handle itself.
    std::vector<ToDeviceEvent> events;
    std::vector<RoomKeyArrival> roomKeys;
    std::vector<ReceivedSecret> secrets;
};

// A request for one of our keys that the machine would not answer by itself:
// from one of our own devices that is not verified.
struct IncomingKeyRequest {
    std::string userId;
    std::string deviceId;
    std::string requestId;
    std::string roomId;
    std::string sessionId;
    std::string senderKey;
};

// What importBackupKeys made of a backup's answer.
struct BackupImport {
    std::size_t imported = 0;
    // Sessions that did not decrypt or held no usable key.
    std::size_t failed = 0;
    std::vector<RoomKeyArrival> roomKeys;
};

struct DecryptedRoomEvent {
    using Trust = SenderTrust;
    std::string type;
    nlohmann::ordered_json content;
    std::string sessionId;
    std::uint32_t messageIndex = 0;
    std::string senderCurve25519;
    std::string claimedEd25519;
    std::vector<std::string> forwardingChain;
    Trust trust = Trust::unknownDevice;
};

// This device's end-to-end encryption without any I/O: sync data goes in,
// requests to send come out, answers are handed back.
class CryptoMachine {
public:
    // Opens the account from the store (or the fallback pickle), else creates one.
    // A store whose account was made for another device gets a new account;
    // what belonged to the old device's identity goes (see takeOverStore).
    // Throws OlmError(badPickle) when the pickle key does not fit the stored account.
    CryptoMachine(CryptoStore& store, CryptoMachineOptions options);
    ~CryptoMachine();

    const std::string& userId() const { return options_.userId; }
    const std::string& deviceId() const { return options_.deviceId; }
    std::string curve25519Key() const;
    std::string ed25519Key() const;
    // Encrypted with the pickle key.
    std::string accountPickle() const;

    CryptoSyncOutput receiveSyncChanges(const CryptoSyncInput& input);

    // Key uploads, device queries, claims and to-device messages waiting to go out.
    std::vector<OutgoingRequest> outgoingRequests();
    void markRequestAsSent(const std::string& requestId, const nlohmann::ordered_json& response);
    // The request may be produced again. `errcode` is the Matrix error code the
    // server answered with, empty when there was no such answer.
    void markRequestFailed(const std::string& requestId, const std::string& errcode = {});

    void updateTrackedUsers(const std::vector<std::string>& users);
    // The users' devices and keys go into the next keys/query, whatever we knew.
    void refreshUsers(const std::vector<std::string>& users);
    bool needsQuery(const std::vector<std::string>& users) const;
    // False for an unknown device.
    bool hasOlmSession(const std::string& userId, const std::string& deviceId);
    // New Olm sessions, each opened with an m.dummy, for every known device of
    // these users but this one: for a store that lost the sessions the other
    // side still uses. They go out with outgoingRequests.
    void renewOlmSessions(const std::vector<std::string>& users);
    // keys/claim for the devices of these users that we have no Olm session with.
    std::optional<OutgoingRequest> missingSessionsRequest(const std::vector<std::string>& users);
    // m.room_key for every device of the users that lacks the room's current session.
    // Blocked devices, and devices a claim found no one-time key for, get
    // m.room_key.withheld instead; it goes out with outgoingRequests.
    std::vector<OutgoingRequest> shareRoomKey(const std::string& roomId, const std::vector<std::string>& users,
                                              const EncryptionSettings& settings);
    // shareRoomKey in three steps, so that its Olm work can run on another
    // thread: prepare and finish here, OlmBatch::run anywhere in between.
    // The batch holds copies only; dropping it unfinished leaves the room's
    // key unshared, as a failed share does.
    OlmBatch prepareRoomKeyShare(const std::string& roomId, const std::vector<std::string>& users,
                                 const EncryptionSettings& settings);
    std::vector<OutgoingRequest> finishRoomKeyShare(OlmBatch batch);
    // markRequestAsSent for a keys/claim answer in the same three steps; absent
    // when the request is not a claim we wait for.
    std::optional<OlmBatch> prepareClaimAnswer(const std::string& requestId, const nlohmann::ordered_json& response);
    void finishClaimAnswer(OlmBatch batch);
    // The m.room.encrypted content for the event; needs shareRoomKey first.
    nlohmann::ordered_json encryptRoomEvent(const std::string& roomId, const std::string& type,
                                            const nlohmann::ordered_json& content);
    void invalidateGroupSession(const std::string& roomId);

    // Throws DecryptionError.
    DecryptedRoomEvent decryptRoomEvent(const std::string& roomId, const std::string& eventId,
                                        const std::string& sender, long long originServerTs,
                                        const nlohmann::ordered_json& content);
    std::optional<std::uint32_t> firstKnownIndex(const std::string& roomId, const std::string& sessionId);
    // Asks our other devices, and the sender's device the session came from,
    // for the session of an event we could not decrypt; the request goes out
    // with outgoingRequests. False when all of them were already asked.
    bool requestRoomKey(const std::string& roomId, const std::string& sender,
                        const nlohmann::ordered_json& encryptedContent);
    std::vector<IncomingKeyRequest> takeDeferredKeyRequests();

    // The auth_data of a new backup for that public key, signed by this device.
    nlohmann::ordered_json makeBackupAuthData(const std::string& backupPublicKey) const;
    // Whether the auth data carries a valid signature by this device, by one
    // of our own verified devices (here, or cross-signed by our verified
    // master key) that is not blocked, or by our own master key when that is
    // verified and not blocked.
    bool backupAuthDataIsTrusted(const nlohmann::ordered_json& authData) const;
    // Uploads our room keys to that backup version from now on, also after a
    // restart: version, public key and the private key given (sealed with the
    // pickle key) are stored. False, and nothing changes, when the auth data
    // names no usable public key or the private key given does not belong to it.
    // The backup is dropped when the server refuses uploads to that version.
    bool enableBackup(const std::string& version, const nlohmann::ordered_json& authData,
                      const PkDecryptionHolder* decryptionKey = nullptr);
    void disableBackup();
    std::optional<std::string> backupVersion() const;
    // The enabled backup's private key (raw bytes, for the caller to wipe);
    // absent when we were not given it or it does not open with our pickle key.
    std::optional<std::string> backupPrivateKey() const;
    // Adds the sessions of a GET room_keys/keys answer; for the answer of
    // room_keys/keys/{roomId} give the room, for .../{roomId}/{sessionId} both.
    // `version` is the backup the answer came from. The sessions are
    // unauthenticated, whoever signed the backup: anyone holding its public
    // key can write an entry.
    BackupImport importBackupKeys(const nlohmann::ordered_json& answer, const PkDecryptionHolder& decryptionKey,
                                  const std::string& version, const std::string& roomId = {},
                                  const std::string& sessionId = {});

    std::vector<StoredDevice> devices(const std::string& userId) const;
    // Signed by its owner's self-signing key, which their master key signed;
    // whether that master key is trusted is another question.
    bool isDeviceCrossSigned(const std::string& userId, const std::string& deviceId) const;
    // Verified here, or cross-signed by an identity we trust; false when unknown.
    bool isDeviceTrusted(const std::string& userId, const std::string& deviceId) const;
    void setDeviceVerified(const std::string& userId, const std::string& deviceId, bool verified);
    void setDeviceBlocked(const std::string& userId, const std::string& deviceId, bool blocked);
    // The user said this device of our account is theirs: it gets room keys
    // from the next send on, though our identity does not sign it. False
    // when its keys are not known yet.
    bool confirmOwnDevice(const std::string& deviceId);

    // Our cross-signing private keys, kept encrypted with the pickle key.
    // Setting them marks our master key verified: we made or unlocked it.
    // They are given back even when the server lists other keys for us by now.
    void setOwnCrossSigningKeys(const CrossSigningKeys& keys);
    std::optional<CrossSigningKeys> ownCrossSigningKeys() const;
    void forgetOwnCrossSigningKeys();
    // Queue a keys/signatures/upload request. False, and nothing queued, when
    // we lack the private key, the keys no longer match the master key the
    // server reports for us, or the device / their master key is unknown.
    bool signOwnDevice(const std::string& deviceId);
    bool signUserIdentity(const std::string& userId);
    // The user's master key as the server last listed it.
    std::optional<StoredCrossSigningKey> masterKey(const std::string& userId) const;
    // Marks it verified, e.g. after a QR code proved it; false unless it is
    // the master key we know for that user.
    // Verifying the new key ends an identity change.
    bool setMasterKeyVerified(const std::string& userId, const std::string& publicKey);
    // Whether the user's master key replaced one we had verified and the
    // change was neither verified nor acknowledged since; kept across restarts.
    bool identityChanged(const std::string& userId) const;
    // Ends the warning; the new master key stays unverified. Never for our
    // own account: only a verification or our own keys make a new one ours.
    void acknowledgeIdentityChange(const std::string& userId);
    // The users whose identity changed since the last call, as keys/query told.
    std::vector<std::string> takeIdentityChanges();

    // Asks our other devices for the secret (m.secret.request); returns the
    // request id. Pending requests live in memory only.
    std::string requestSecret(const std::string& name);
    void cancelSecretRequest(const std::string& requestId);

private:
    struct Pending;
    struct OlmPlaintext;
    struct SecretAsk;

    void openAccount();
    // The store holds the account of another device (or user): this device gets its own.
    void takeOverStore(const AccountOwner& previous);
    void createAccount();
    nlohmann::ordered_json deviceKeysObject() const;
    nlohmann::ordered_json signedKey(const std::string& key, bool fallback) const;
    std::optional<OutgoingRequest> keysUploadRequest();
    void applyUpload(const nlohmann::ordered_json& response);
    void topUpKeys(const CryptoSyncInput& input);
    void handleToDevice(const ToDeviceEvent& event, CryptoSyncOutput& output);
    std::optional<OlmPlaintext> decryptToDevice(const ToDeviceEvent& event);
    void receiveRoomKey(const OlmPlaintext& plain, CryptoSyncOutput& output);
    void receiveForwardedRoomKey(const OlmPlaintext& plain, CryptoSyncOutput& output);
    // Throws DecryptionError(forged) when the session's signing key is not its device's.
    SenderTrust senderTrust(const std::string& sender, const StoredInboundGroupSession& session) const;
    void roomKeyArrived(const std::string& roomId, const std::string& sessionId, CryptoSyncOutput& output);
    void receiveKeyRequest(const ToDeviceEvent& event);
    void answerKeyRequests();
    // (user, device) pairs; "*" for all of a user's devices.
    using Recipients = std::vector<std::pair<std::string, std::string>>;
    void queueKeyRequest(const StoredKeyRequest& request, const Recipients& recipients);
    // Whether the device we asked as the session's maker sent its own session.
    bool forwardedByOwner(const OlmPlaintext& plain, const StoredDevice& forwarder,
                          const StoredKeyRequest& request) const;
    void markKeyRequestSent(const std::string& requestId);
    void cancelKeyRequest(const std::string& roomId, const std::string& sessionId);
    void queueOwnDevicesMessage(const std::string& type, const nlohmann::ordered_json& content);
    void queuePlainToDevice(const std::string& type, const std::string& userId, const std::string& deviceId,
                            const nlohmann::ordered_json& content);
    void queuePlainToDevice(const std::string& type, const Recipients& recipients,
                            const nlohmann::ordered_json& content);
    // The index to forward the requested session from, absent when the device may not have it.
    std::optional<std::uint32_t> forwardIndex(const IncomingKeyRequest& request, const StoredDevice& device);
    // m.room_key.withheld to the device that asked.
    void refuseKeyRequest(const IncomingKeyRequest& request);
    // Unencrypted m.room_key.withheld; `about` names the session, if any.
    void queueWithheld(const std::string& userId, const std::string& deviceId, const std::string& code,
                       const std::string& reason, nlohmann::ordered_json about);
    // Tells a device a claim found no one-time key for why it gets no room key.
    void withholdRoomKey(const std::string& user, const StoredDevice& device);
    // Tells a device we do not share the room key with, once per session, why.
    void refuseRoomKey(const std::string& roomId, const std::string& sessionId, const std::string& user,
                       const StoredDevice& device, RoomKeyShare share);
    void receiveWithheld(const ToDeviceEvent& event);
    // The failure for a session whose key was withheld from us, else the given one.
    DecryptionError withheldOr(const std::string& roomId, const std::string& sessionId,
                               const std::string& senderKey, const DecryptionError& failure) const;
    void noteWedged(const std::string& sender, const std::string& senderKey);
    // The plaintext of an Olm message to the device, and its m.room.encrypted content once encrypted.
    std::string olmPayload(const StoredDevice& device, const std::string& type,
                           const nlohmann::ordered_json& content) const;
    nlohmann::ordered_json olmContent(const StoredDevice& device, const OlmMessage& message) const;
    nlohmann::ordered_json olmEncrypt(const StoredDevice& device, const std::string& type,
                                      const nlohmann::ordered_json& content);
    OlmBatch olmBatch(bool withAccount) const;
    void queueEncryptedToDevice(const StoredDevice& device, const std::string& type,
                                const nlohmann::ordered_json& content);
    std::optional<OutgoingRequest> claimRequest(const std::set<std::string>& devices);
    std::optional<StoredDevice> deviceAt(const std::string& address) const;
    void restoreBackup();
    std::optional<OutgoingRequest> backupUploadRequest(std::vector<GroupSessionId>& sessions);
    void backupUploadFailed(const std::string& version, const std::string& errcode);
    nlohmann::ordered_json backupEntry(const StoredInboundGroupSession& session);
    void importBackedUpSession(const std::string& roomId, const std::string& sessionId,
                               const nlohmann::ordered_json& keyBackupData, const PkDecryptionHolder& decryptionKey,
                               BackupImport& result);
    std::string nextRequestId();
    // Cross-signing (crypto_machine_cross_signing.cpp).
    CrossSigningIdentity crossSigningIdentity(const std::string& userId) const;
    // Our private keys, when their master key and the key of that usage are
    // the ones the server lists for us.
    std::optional<CrossSigningKeys> signingKeysMatchingServer(KeyUsage usage) const;
    // A signature upload for the users' keys; they are queried again once it is accepted.
    void queueSignatures(OutgoingRequest request, std::vector<std::string> users);
    void signaturesUploaded(const OutgoingRequest& request, const std::vector<std::string>& users,
                            const nlohmann::ordered_json& response);
    void signaturesFailed(const OutgoingRequest& request, const std::vector<std::string>& users);
    // Our master key as the server reports it, when verified here and not blocked.
    std::optional<StoredCrossSigningKey> trustedOwnMasterKey() const;
    // Verified here, or cross-signed by a user we verified (ourselves included).
    bool isTrustedDevice(const StoredDevice& device) const;
    bool isTrustedOwnDevice(const StoredDevice& device) const;
    // Secret sharing (crypto_machine_secrets.cpp).
    void receiveSecretRequest(const ToDeviceEvent& event);
    void receiveSecretSend(const OlmPlaintext& plain, CryptoSyncOutput& output);
    void holdSecretRequest(SecretAsk ask);
    // Held requests of devices trusted by now go to be answered; stale ones are dropped.
    void releaseHeldSecretRequests();
    void queueSecretAnswer(const SecretAsk& ask);
    void answerSecretRequests();
    std::optional<std::string> knownSecret(const std::string& name) const;
    void logLine(CryptoLogLevel level, const std::string& text) const;

    CryptoStore& store_;
    CryptoMachineOptions options_;
    std::unique_ptr<OlmAccountHolder> account_;
    std::unique_ptr<DeviceList> deviceList_;
    std::unique_ptr<OlmSessions> olmSessions_;
    std::unique_ptr<InboundGroupSessions> inbound_;
    std::unique_ptr<OutboundGroupSessions> outbound_;
    std::unique_ptr<Pending> pending_;
};

} // namespace tessaly::platform::matrix::crypto
