#pragma once

#include "platform/matrix/crypto/crypto_machine.h"
#include "platform/matrix/crypto/pk_holders.h"
#include "platform/matrix/decrypted_event.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/olm_batch_worker.h"
#include "platform/matrix/outgoing_room_event.h"
#include "platform/matrix/sync_changes.h"
#include "platform/matrix/wait_list.h"

#include <QObject>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {

class MatrixStore;

// A key backup that may not be used: none on the server, the key does not
// fit it, or no device we trust signed it.
class KeyBackupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Drives the crypto machine for one logged-in client: feeds it each sync,
// sends what it asks for and prepares rooms before anything is encrypted.
class ClientEncryption : public QObject {
    Q_OBJECT
public:
    // The Olm work of room key shares and claimed sessions goes to `olmWorker` (runOffThread when empty).
    ClientEncryption(std::shared_ptr<MatrixApi> api, MatrixStore& store,
                     std::unique_ptr<crypto::CryptoStore> cryptoStore, crypto::CryptoMachineOptions options,
                     OlmWorker olmWorker = {});
    ~ClientEncryption() override;

    crypto::CryptoMachine& machine() { return *machine_; }
    crypto::CryptoStore& cryptoStore() { return *cryptoStore_; }

    // SyncLoop::setBeforeApply: runs before the sync position moves on.
    void receiveSync(const SyncChanges& changes);
    // Sends every request the machine has, until it has none; calls made
    // meanwhile join the running round.
    QCoro::Task<void> sendOutgoingRequests();

    // Encrypts the room's events while this encryption runs; refuses once it stopped.
    RoomEventEncryptor encryptorFor(std::string roomId);
    // The event as it goes to the room: see outgoingRoomEvent.
    QCoro::Task<OutgoingRoomEvent> outgoingEvent(std::string roomId, std::string type, Json content);
    // Asks the server for these users' devices and cross-signing keys now,
    // also when the list thought it knew them; throws when that failed.
    QCoro::Task<void> refreshDeviceKeys(std::vector<std::string> users);
    // Claims a one-time key of the device when we have no Olm session with
    // it; whether we have one now.
    QCoro::Task<bool> ensureOlmSession(std::string userId, std::string deviceId);
    // Device keys, Olm sessions and the room key for every recipient's device.
    QCoro::Task<void> prepareRoom(std::string roomId);
    // The m.room.encrypted content for an event in the room.
    QCoro::Task<Json> encrypt(std::string roomId, std::string type, Json content);
    // The decrypted event with its sender's trust, or the event marked
    // m.bad.encrypted with the reason; a session of another sender's device
    // is marked too, with senderMismatch as its trust.
    DecryptedEvent decrypt(const std::string& roomId, const StoredEvent& event);
    // Asks our other devices, and the sender's device the session came from,
    // for the key of an event we could not decrypt.
    QCoro::Task<bool> requestRoomKey(std::string roomId, std::string sender, Json encryptedContent);
    // For a crypto store that lost sessions: new Olm sessions, each opened
    // with an m.dummy, with every device of the members of our encrypted
    // rooms and of our own account, so what they send next decrypts again.
    QCoro::Task<void> renewOlmSessions();
    // Asks our other devices for the room key of each stored event that no
    // session here opens; returns how many keys were asked for.
    QCoro::Task<std::size_t> requestMissingRoomKeys();
    // The users whose devices get the room's keys: the joined members, and the
    // invited ones unless the room's history is for joined members only.
    // Loaded once, then kept by sync.
    QCoro::Task<std::vector<std::string>> roomRecipients(std::string roomId);

    // Key backup. createBackup makes a new backup version signed by this
    // device, uploads our keys to it from now on and returns its private key
    // for the caller to keep in secret storage. A private key made beforehand
    // (newBackupKey) is used as given, so the caller may keep it first.
    QCoro::Task<std::string> createBackup(std::optional<std::string> privateKey = std::nullopt);
    static std::string newBackupKey();
    // Uploads to the server's current backup once it is signed by a device of
    // ours we trust and the key fits it; throws KeyBackupError and changes
    // nothing otherwise.
    QCoro::Task<void> enableExistingBackup(std::string privateKey);
    // Imports every session of the current backup; returns how many were new.
    QCoro::Task<std::size_t> restoreFromBackup(std::string privateKey);
    // One session from the backup whose key we were last given; false when
    // there is no such key or session, or we hold it already.
    QCoro::Task<bool> restoreRoomKey(std::string roomId, std::string sessionId);
    // As restoreRoomKey, telling apart a session the backup does not hold.
    enum class BackupSessionLookup { imported, notImported, notInBackup };
    QCoro::Task<BackupSessionLookup> lookUpRoomKey(std::string roomId, std::string sessionId);
    // Every session of the room from that backup; returns how many were new.
    QCoro::Task<std::size_t> restoreRoomKeys(std::string roomId);
    // Also true after a restart when the enabled backup's key was stored with it.
    bool hasBackupKey() const { return backupKey_ != nullptr; }
    // The backup key as the secret m.megolm_backup.v1 holds it; absent without one.
    std::optional<std::string> backupKeySecret() const;

    // Asks our other devices for a secret; the answer comes as secretReceived.
    std::string requestSecret(const std::string& name);
    void cancelSecretRequest(const std::string& requestId);
    // The app showed the user that the identity changed; the user stays unverified.
    void acknowledgeIdentityChange(const std::string& userId);

Q_SIGNALS:
    void roomKeyReceived(const std::string& roomId, const std::string& sessionId);
    // Key requests the machine would not answer by itself; the application decides.
    void keyRequestDeferred(const tessaly::platform::matrix::crypto::IncomingKeyRequest& request);
    // Decrypted or plain to-device events the machine does not handle itself.
    void toDeviceReceived(const tessaly::platform::matrix::crypto::ToDeviceEvent& event);
    // A secret one of our verified devices sent for a request of ours.
    void secretReceived(const tessaly::platform::matrix::crypto::ReceivedSecret& secret);
    // The master key of a user we had verified was replaced: warn before trusting them again.
    void identityChanged(const std::string& userId);
    // A keys/query answer about these users was taken in: their devices' trust may differ now.
    void devicesQueried(const std::vector<std::string>& users);

private:
    QCoro::Task<void> sendRound();
    // keys/query rounds until the users' lists are current; throws the failure text otherwise.
    QCoro::Task<void> queryDevices(std::vector<std::string> users, const char* failure);
    QCoro::Task<void> send(crypto::OutgoingRequest request);
    // The sessions a keys/claim answer opens, made on a worker thread.
    QCoro::Task<void> takeClaimAnswer(std::string requestId, Json answer);
    std::vector<std::string> joinedEncryptedRooms() const;
    std::vector<std::string> storedRoomMembers() const;
    // The members of the joined encrypted rooms the store holds, as a run starts.
    void trackStoredRooms();
    void followMemberships(const SyncChanges& changes);
    void announceRoomKeys(const std::vector<crypto::RoomKeyArrival>& keys);
    // The key of the backup the machine kept from the last run.
    void restoreBackupKey();
    void backupUploadFailed(const std::string& version);
    // The room's sessions, or the one named, from the backup whose key we
    // hold: how many were new, none when the backup holds neither.
    QCoro::Task<std::optional<std::size_t>> restoreFromRoom(std::string roomId, std::optional<std::string> sessionId);

    std::shared_ptr<MatrixApi> api_;
    MatrixStore& store_;
    std::unique_ptr<crypto::CryptoStore> cryptoStore_;
    std::unique_ptr<crypto::CryptoMachine> machine_;
    OlmWorker olmWorker_;
    // By room: user -> "join" or "invite".
    std::map<std::string, std::map<std::string, std::string>> members_;
    bool roundRunning_ = false;
    WaitList roundWaiters_;
    std::set<std::string> preparing_;
    WaitList preparingWaiters_;
    // The backup key we were last given, and the version it opens.
    std::unique_ptr<crypto::PkDecryptionHolder> backupKey_;
    std::string backupKeyVersion_;
};

} // namespace tessaly::platform::matrix
