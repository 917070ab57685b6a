#pragma once

#include "core/matrix/olm_account_record.h"
#include "core/matrix/session_encryption.h"
#include "core/security/device_session_info.h"
#include "core/security/encryption_gate_requirement.h"
#include "core/security/room_key_work.h"
#include "core/security/server_secret_storage_state.h"
#include "platform/matrix/client_secret_storage_key.h"
#include "platform/matrix/crypto/crypto_store.h"
#include "platform/matrix/key_verification.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/uia_request.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::core {

class CapturedClient;
class MatrixSecureStore;
class MatrixService;
class SharedCompletion;
class VerificationTracking;

// End-to-end encryption of the session's current client: start-up, device
// keys, the post-login gate, bootstrap and restore of the account's keys,
// and the own sessions. One instance for the process; every per-account
// step captures the client, the user and the session generation and drops
// its work when they changed.
class MatrixCryptoService : public SessionEncryption {
public:
    static MatrixCryptoService& instance();
    // The session core calls the service from now on.
    static void install(MatrixService& session);

    // --- start-up and device keys
    QCoro::Task<void> initializeEncryption() override;
    void setupKeySharingListeners(platform::matrix::MatrixClient& client);
    // Asks the server for these users' devices and cross-signing keys now;
    // identical refreshes of one session share one request.
    QCoro::Task<void> refreshDeviceKeysForUsers(QSet<QString> userIds);
    QCoro::Task<void> refreshOwnDeviceKeys();
    // Never fails.
    QCoro::Task<void> ensureOwnCrossSigningTrustState(platform::matrix::MatrixClient* client = nullptr);
    QCoro::Task<void> forceSyncAndUploadDeviceKeys();

    // --- the post-login gate and the account's key state; none of them fails
    // but the gate, while an interrupted set-up of this device cannot be finished yet
    QCoro::Task<EncryptionGateRequirement> checkEncryptionGateRequirement();
    QCoro::Task<bool> shouldPromptForRecovery() override;
    QCoro::Task<bool> hasExistingBackup();
    // The same, but a server that cannot be read (or no session) is an error, not a no.
    QCoro::Task<bool> readExistingBackup();
    QCoro::Task<bool> hasExistingCrossSigning();
    QCoro::Task<bool> hasOtherActiveDevices();
    // Errs towards yes, so existing keys are never replaced unawares.
    QCoro::Task<bool> accountMayHaveExistingKeys();

    // --- bootstrap of secret storage, cross-signing and key backup
    QCoro::Task<QString> bootstrapSecretStorage(std::optional<QString> accountPassword);
    QCoro::Task<std::optional<QString>> bootstrapCrossSigning(QString passphrase,
                                                              std::optional<QString> accountPassword);
    QCoro::Task<void> setupKeyBackup();
    bool hasSecretStorage() const;
    // Also ends a set-up whose recovery key this is: the user has saved it.
    QCoro::Task<void> storeRecoveryKey(QString recoveryKey);
    QCoro::Task<std::optional<QString>> getRecoveryKey();
    // Finishes a set-up of this device that a kill or a failure interrupted
    // after its keys reached the server; its recovery key, which the user has
    // not saved yet, or nothing when none is kept (one that changed nothing is
    // dropped). Throws when the server cannot be reached.
    QCoro::Task<std::optional<QString>> finishUnfinishedKeySetup();

    // --- restore from the key backup
    QCoro::Task<void> restoreKeyBackup(QString recoveryKey);
    QCoro::Task<void> restoreKeyBackupWithPassphrase(QString passphrase);
    QCoro::Task<void> attemptDecryptionRetry(QString roomId);
    QCoro::Task<int> repairMismatchedSessionConfigs(QString roomId);
    // Whether the last recovery-key restore found the server's backup empty.
    bool lastRestoreFoundEmptyBackup() const { return lastRestoreFoundEmptyBackup_; }
    // The room service, once it exists; the restore pauses its key work.
    void setRoomKeyWork(RoomKeyWork* rooms) { rooms_ = rooms; }

    // --- own sessions and devices
    QCoro::Task<std::vector<DeviceSessionInfo>> getDetailedSessions();
    QCoro::Task<std::optional<std::vector<platform::matrix::DeviceInfo>>> getDevicesDeduped() override;
    // The own account's devices whose keys are known, this one included, after a refresh of their keys.
    QCoro::Task<std::vector<OwnDeviceKeys>> getMyDevices();
    // The same without this device and the ones it trusts.
    QCoro::Task<std::vector<OwnDeviceKeys>> getUnverifiedDevices();
    QCoro::Task<void> updateDeviceDisplayName(QString deviceId, QString name) override;
    QCoro::Task<int> removeSessions(QStringList deviceIds, std::optional<platform::matrix::Json> auth);
    QCoro::Task<void> removeSession(QString deviceId, std::optional<platform::matrix::Json> auth);
    QCoro::Task<int> removeAllOtherSessions(std::optional<platform::matrix::Json> auth, QStringList deviceIds);
    bool isEncryptionEnabled() const;
    bool isCrossSigningEnabled() const;
    bool isDeviceVerified() const;
    std::optional<QString> currentDeviceId() const;
    QCoro::Task<KeyBackupState> getKeyBackupState();
    // "enabled", "hasSecretStorage", "isCached", in this order.
    QMap<QString, bool> getCrossSigningStatus() const;
    // How long getDetailedSessions waits for the key refresh and for the server's list.
    void setSessionListLimits(std::chrono::milliseconds keyRefresh, std::chrono::milliseconds deviceList);

    // --- alerts about devices new on the own account
    QCoro::Task<void> checkNewDevices(platform::matrix::MatrixClient& client) override;

    // --- the decrypted message cache
    QCoro::Task<void> forgetDecryptedMessages(std::optional<QString> userId) override;

    // --- device verification: start and tracking
    // Verifies another device of ours; fails with DeviceVerificationStartException.
    // A second start of the same device in the same session joins the first.
    QCoro::Task<QPointer<platform::matrix::KeyVerification>> startDeviceVerification(QString deviceId);
    // Our client library sends a request at once and never parks it, so this runs `sendRequest`.
    QCoro::Task<void> continueDeviceVerificationStart(QPointer<platform::matrix::KeyVerification> verification,
                                                      std::function<QCoro::Task<void>()> sendRequest);
    void trackVerification(platform::matrix::KeyVerification& verification, platform::matrix::MatrixClient& client);
    void releaseVerification(platform::matrix::KeyVerification* verification);
    // Binds the tracking to the client and drops finished, stale and idle verifications.
    bool hasActiveVerification(platform::matrix::MatrixClient& client);
    bool hasUnfinishedVerification(const platform::matrix::MatrixClient& client);
    void setVerificationStartDeadline(std::chrono::milliseconds deadline) { verificationStartDeadline_ = deadline; }
    void setVerificationClock(std::function<long long()> millisecondsSinceEpoch);

    // --- verification: key preparation before each accepting step, and what follows a finished one
    // Fresh device keys of both parties and our own cross-signing trust; a
    // verification of another client than the session's does nothing.
    QCoro::Task<void> prepareVerificationKeys(platform::matrix::KeyVerification& verification);
    // Once the verification is done: the library's marks and signatures are
    // uploaded and, for another device of ours, the secret sync starts
    // without being waited for. Before done it does nothing.
    QCoro::Task<void> finalizeQrVerification(platform::matrix::KeyVerification& verification);
    // How long the secret sync asks and then waits for the backup key.
    struct SecretSyncLimits {
        std::chrono::milliseconds request{8000};
        std::chrono::milliseconds backupKey{30000};
    };
    void setSecretSyncLimits(SecretSyncLimits limits) { secretSyncLimits_ = limits; }

private:
    explicit MatrixCryptoService(MatrixService& session);

    // Raises MatrixServiceError "Matrix client not initialized" without one.
    platform::matrix::MatrixClient& client() const;
    // The session core's store of the pickle and recovery keys.
    static MatrixSecureStore& secureStore();
    QCoro::Task<ServerSecretStorageState> serverSecretStorageDefaultKeyState();
    // The query and merge behind refreshDeviceKeysForUsers, dropped when the session changed.
    QCoro::Task<void> refreshDeviceKeysNow(QStringList userIds);

    MatrixService& session_;
    bool lastRestoreFoundEmptyBackup_ = false;
    RoomKeyWork* rooms_ = nullptr;

    QMetaObject::Connection keySharingConnection_;
    // Running refreshes by client, generation and sorted user ids.
    QHash<QString, std::shared_ptr<SharedCompletion>> deviceKeyRefreshes_;

    // The server's device list, for the client and generation it was read in.
    struct DeviceListCache;
    std::shared_ptr<DeviceListCache> deviceList_;

    // --- restore from the key backup: the steps both restores share
    struct RestoreTarget;
    RestoreTarget restoreTarget();
    QCoro::Task<std::string> defaultKeyIdOrFail(const RestoreTarget& target, const QString& missingMessage);
    QCoro::Task<void> describeKey(const RestoreTarget& target, std::string keyId);
    QCoro::Task<void> cacheUnlockedSecrets(const RestoreTarget& target, platform::matrix::SecretStorageKey key);
    void requireBackupKey(const RestoreTarget& target, const QString& missingMessage);
    QCoro::Task<void> probeEmptyBackup(const RestoreTarget& target);
    QCoro::Task<void> downloadRoomKeys(const RestoreTarget& target);
    // Asks our other devices for the secrets this one still lacks.
    QCoro::Task<void> requestMissingSecrets(const RestoreTarget& target);
    // Brings the timelines up to date after new keys, without the caller waiting.
    void _triggerBackgroundDecryptionRetry(std::optional<QString> roomId = std::nullopt);
    QCoro::Task<void> retryDecryption(QString roomId);

    // --- a crypto store that lost sessions (matrix_crypto_service_store_loss.cpp)
    // Keeps the secure store's counts of the client's crypto store current.
    void keepCryptoStoreCounts(platform::matrix::MatrixClient& client);
    // For the loss the session's restore found: new Olm sessions, then the
    // lost room keys from the backup and our other devices.
    QCoro::Task<void> recoverCryptoStore(CapturedClient client);
    QMetaObject::Connection storeCountsConnection_;
    std::optional<CryptoStoreCounts> keptStoreCounts_;
    // The session generation whose loss is being recovered: once each.
    std::optional<int> recoveringGeneration_;

    // --- own sessions: the waits of the session list
    std::chrono::milliseconds keyRefreshLimit_{1500};
    std::chrono::milliseconds deviceListLimit_{8000};

    // Steps of the secret-storage and cross-signing bootstraps.
    // Uploads the device keys and refreshes our own; a failure is only written as `warningPrefix` + the error.
    QCoro::Task<void> preflightKeySync(QString warningPrefix);
    // Our own keys and trust once the keys changed; never fails.
    QCoro::Task<void> refreshOwnKeysAfterBootstrap(CapturedClient client);
    // The client a bootstrap started with, while it is still the session's in that generation.
    platform::matrix::MatrixClient& bootstrapClient(const CapturedClient& client) const;
    QCoro::Task<void> storeRecoveryKeyFor(QString recoveryKey, std::optional<QString> userId);
    bool finishingKeySetup_ = false;

    // --- device verification: the running starts by client, generation, user and device
    struct VerificationStart;
    QHash<QString, std::shared_ptr<VerificationStart>> verificationStarts_;
    std::chrono::milliseconds verificationStartDeadline_{std::chrono::seconds(20)};
    std::shared_ptr<VerificationTracking> verificationTracking_;
    VerificationTracking& verificationTracking();
    QString verificationClientPrefix(const platform::matrix::MatrixClient& client) const;
    QCoro::Task<void> runVerificationStart(QString key, std::shared_ptr<VerificationStart> start,
                                           QPointer<platform::matrix::MatrixClient> client, QString deviceId);

    // --- verification: the secrets after verifying another device of ours
    // The session's logged-in client when the verification is one of its own, else none.
    platform::matrix::MatrixClient* clientOf(const platform::matrix::KeyVerification& verification) const;
    QCoro::Task<void> runSecretSync(QString key, QPointer<platform::matrix::MatrixClient> client);
    QCoro::Task<void> syncSecretsAndBackupAfterVerification(QPointer<platform::matrix::MatrixClient> client);
    // Every room key of the server's backup, with the backup key this device holds (shared with the restore).
    static QCoro::Task<void> loadAllRoomKeys(platform::matrix::ClientEncryption& encryption);
    SecretSyncLimits secretSyncLimits_;
    // Running syncs by client and verification.
    QSet<QString> postVerificationSyncs_;
};

} // namespace tessaly::core
