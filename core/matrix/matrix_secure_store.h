#pragma once

#include "core/matrix/matrix_account_session.h"
#include "core/matrix/olm_account_record.h"
#include "core/utils/async_mutex.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tessaly::plugins {
class PluginRegistry;
class SecureStoragePlugin;
} // namespace tessaly::plugins

namespace tessaly::core {

// One kind of per-user entry on its way to its new key.
struct SecureUserKeyMove;

// The Matrix session core's secrets in the operating system's credential
// store: the accounts vault, the active account, the last saved session and
// each account's encryption material. Nothing is cached, so every instance sees
// the same values. Values that older builds kept in the preferences store move
// here when first read. Reads and deletes never fail; writes raise the
// credential store's error. The encryption material of each account lies
// under a key that names its user id without loss; the saved accounts'
// entries under the older, shared form move there once.
class MatrixSecureStore {
public:
    explicit MatrixSecureStore(plugins::SecureStoragePlugin& storage);

    // The session service's instance, over the registered credential store;
    // without one every call fails (reads give none), and nothing falls back
    // to a file.
    static MatrixSecureStore& shared();
    // The host's plug-ins; set once at start-up, before shared() is used.
    static void setPluginRegistry(const plugins::PluginRegistry* registry);
    // Null goes back to the instance over the registered store.
    static void setSharedForTesting(std::unique_ptr<MatrixSecureStore> store);

    // In the order the accounts were first saved; empty when unreadable.
    QCoro::Task<QList<MatrixAccountSession>> getAccounts();
    // Adds the account, or updates the one with its user id in place.
    QCoro::Task<void> saveAccount(MatrixAccountSession account);
    // Removes the account and its local data; raises DraftUnavailable after
    // the whole clean-up when its drafts or receipts could not be purged.
    QCoro::Task<void> removeAccount(QString userId);

    QCoro::Task<std::optional<QString>> getActiveUserId();
    // None forgets the active account.
    QCoro::Task<void> setActiveUserId(std::optional<QString> userId);

    // The last saved session, whatever account it belongs to.
    QCoro::Task<void> storeSession(MatrixCredentials session);
    QCoro::Task<void> storeAccessToken(QString accessToken);
    QCoro::Task<void> storeUserId(QString userId);
    QCoro::Task<void> storeDeviceId(QString deviceId);
    QCoro::Task<void> storeHomeserver(QString homeserver);
    QCoro::Task<void> storeRefreshToken(QString refreshToken);
    QCoro::Task<void> storeSessionExpiry(QDateTime expiresAt);
    QCoro::Task<std::optional<QString>> getAccessToken();
    QCoro::Task<std::optional<QString>> getUserId();
    QCoro::Task<std::optional<QString>> getDeviceId();
    QCoro::Task<std::optional<QString>> getHomeserver();
    QCoro::Task<std::optional<QString>> getRefreshToken();
    // Deletes the last saved session and the push and notification state tied
    // to it; the accounts vault and the active account stay.
    QCoro::Task<void> clearSession();

    // Per-account encryption material; no or an empty user id means the
    // plain key of builds without accounts.
    QCoro::Task<std::optional<QString>> getPickleKey(std::optional<QString> userId = std::nullopt);
    QCoro::Task<void> storePickleKey(QString pickleKey, std::optional<QString> userId = std::nullopt);
    // Creates and stores a random key when none is stored; raises when the
    // stored key cannot be read, so an existing key is never replaced.
    QCoro::Task<QString> getOrCreatePickleKey(std::optional<QString> userId = std::nullopt);
    QCoro::Task<std::optional<QString>> getOlmAccount(QString userId);
    QCoro::Task<void> storeOlmAccount(QString pickledAccount, QString userId);
    // The account with the counts of the crypto store it was kept with.
    QCoro::Task<std::optional<OlmAccountRecord>> getOlmAccountRecord(QString userId);
    QCoro::Task<void> storeOlmAccountRecord(OlmAccountRecord record, QString userId);
    QCoro::Task<std::optional<QString>> getRecoveryKey(std::optional<QString> userId = std::nullopt);
    QCoro::Task<void> storeRecoveryKey(QString recoveryKey, std::optional<QString> userId = std::nullopt);
    QCoro::Task<void> clearEncryptionKeys(QString userId);

    // Any other value, under the key behind the store's prefix.
    QCoro::Task<void> store(QString key, QString value);
    QCoro::Task<std::optional<QString>> get(QString key);
    QCoro::Task<void> remove(QString key);

    // The credential store itself, for the session record kept without the
    // prefix: no legacy migration, and failures are raised.
    QCoro::Task<std::optional<QString>> readUnprefixed(QString key);
    QCoro::Task<void> writeUnprefixed(QString key, QString value);
    QCoro::Task<void> deleteUnprefixed(QString key);

private:
    struct Stored {
        std::optional<QString> value; // none when missing or empty
        bool unreadable = false;
    };
    struct LoadedAccounts {
        QList<MatrixAccountSession> accounts;
        bool unreadable = false;
    };

    QCoro::Task<Stored> readStored(QString key);
    QCoro::Task<std::optional<QString>> readLegacy(QString key);
    // False, with the copy removed again, when the value reads back changed;
    // raises the credential store's error.
    QCoro::Task<bool> writeVerified(QString key, QString value);
    QCoro::Task<std::optional<QString>> readKey(QString key);
    QCoro::Task<void> writeKey(QString key, QString value);
    QCoro::Task<void> deleteKey(QString key);
    QCoro::Task<void> deleteKeys(QStringList keys);

    QCoro::Task<LoadedAccounts> loadAccounts();
    QCoro::Task<QList<MatrixAccountSession>> migrateSingleAccount();
    // Refuses to go on from a list it could not read, which it would overwrite.
    QCoro::Task<QList<MatrixAccountSession>> loadAccountsForUpdate();
    QCoro::Task<void> writeAccounts(QList<MatrixAccountSession> accounts);
    // False when the account's drafts or receipts could not be purged.
    QCoro::Task<bool> purgeLocalData(MatrixAccountSession account);
    // The saved accounts, the active one and the last session's; none when unreadable.
    QCoro::Task<std::optional<QStringList>> savedUserIds();

    // Per-user encryption material; the two below need userKeysMutex_ held.
    // True once the saved accounts' entries of the move are under their new keys.
    QCoro::Task<bool> moveUserKeys(const SecureUserKeyMove& move);
    // Until they have moved, a missing entry is looked up under the old key.
    QCoro::Task<Stored> readUserKey(QString base, std::optional<QString> userId);
    // readUserKey and writeKey under userKeysMutex_.
    QCoro::Task<std::optional<QString>> getUserKey(QString base, std::optional<QString> userId);
    QCoro::Task<void> storeUserKey(QString base, QString value, std::optional<QString> userId);

    plugins::SecureStoragePlugin& storage_;
    AsyncMutex userKeysMutex_;
};

} // namespace tessaly::core
