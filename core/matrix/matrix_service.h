#pragma once

#include "core/matrix/matrix_account_session.h"
#include "core/matrix/matrix_config.h"
#include "core/matrix/matrix_service_error.h"
#include "core/matrix/matrix_service_state.h"
#include "core/matrix/olm_account_record.h"
#include "core/matrix/peer_availability_status.h"
#include "core/matrix/sso_account_confirmation.h"
#include "core/utils/shared_completion.h"
#include "platform/state/observable.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::platform::http {
class HttpTransport;
}
namespace tessaly::platform::matrix {
class MatrixClient;
class MatrixStore;
}

namespace tessaly::core {

struct HomeserverCapabilities;
class SessionEncryption;
class SessionRooms;
struct PeerIdentity;

struct MatrixProfile {
    QString userId;
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;
    PeerAvailabilityStatus availability = PeerAvailabilityStatus::active;

    // Profiles are the same user when their ids match.
    bool operator==(const MatrixProfile& other) const { return userId == other.userId; }
};

struct HomeserverInfo {
    QString baseUrl;
    // Throws std::invalid_argument when the document's fields have the wrong types.
    static HomeserverInfo fromWellKnown(const nlohmann::ordered_json& document);
};

// The one Matrix session of the process: its client, state and generation.
class MatrixService : public QObject {
    Q_OBJECT
public:
    static MatrixService& instance();

    // --- lifecycle and state
    QCoro::Task<void> initialize();
    MatrixServiceState currentState() const { return state_; }
    platform::ObservableValue<MatrixServiceState>& stateNotifier() { return stateNotifier_; }
    // Calls back with the current state now and with every later one.
    QMetaObject::Connection subscribeState(QObject* context, std::function<void(MatrixServiceState)> listener);
    int sessionGeneration() const { return sessionGeneration_; }
    // Raises MatrixServiceError "Matrix client not initialized" without one.
    platform::matrix::MatrixClient& client() const;
    platform::matrix::MatrixClient* clientOrNull() const { return client_.get(); }
    bool isLoggedIn() const;
    bool isReady() const { return isLoggedIn(); }
    std::optional<QString> userId() const;
    std::optional<QString> deviceId() const;
    std::optional<QString> homeserverUrl() const;
    const std::optional<QString>& databaseName() const { return databaseName_; }
    void startSyncManually();
    QCoro::Task<void> stopSync();
    // What the crypto store lost against the secure store's counts, as the
    // restore of this session found it; the encryption services recover it.
    const std::optional<CryptoStoreLoss>& cryptoStoreLoss() const { return cryptoStoreLoss_; }
    // The encryption services the session calls; set once at start-up.
    void setEncryption(SessionEncryption* encryption) { encryption_ = encryption; }
    SessionEncryption* encryption() const { return encryption_; }
    // The room and people services the session calls; set once at start-up.
    void setRooms(SessionRooms* rooms) { rooms_ = rooms; }
    SessionRooms* rooms() const { return rooms_; }

    // --- clients and databases
    static QString dbNameForUser(const std::optional<QString>& userId,
                                 const std::optional<QString>& homeserverUrl = std::nullopt);
    std::unique_ptr<platform::matrix::MatrixClient> createClient(
        std::shared_ptr<platform::matrix::MatrixStore> database);

    // --- login, registration, accounts
    QCoro::Task<bool> loginWithPassword(QString homeserver, QString username, QString password);
    // With a confirmation, the account the token belongs to is kept only
    // once it answered true; otherwise its new device is signed out again
    // and the login fails with SSO_ACCOUNT_DECLINED.
    QCoro::Task<bool> loginWithToken(QString homeserver, QString loginToken, SsoAccountConfirmation confirm = {});
    QCoro::Task<void> registerAccount(QString homeserver, QString username, QString password);
    // Returns the account that is active afterwards, which is another one
    // when the requested account could not be restored and a fallback could.
    QCoro::Task<QString> switchAccount(QString userId, std::shared_ptr<QSet<QString>> attemptedUserIds = {});
    QCoro::Task<QList<MatrixAccountSession>> getSavedAccounts();
    QCoro::Task<void> logout();
    QCoro::Task<void> removeSavedAccount(QString userId);
    static QString loginMethodKey(const QString& userId);
    static MatrixServiceError mapMatrixError(const std::exception_ptr& error);

    // --- profiles
    QCoro::Task<std::optional<MatrixProfile>> getCurrentUserProfile();
    std::optional<MatrixProfile> cachedCurrentUserProfile() const;
    QCoro::Task<std::optional<MatrixProfile>> getCurrentProfile();
    QCoro::Task<MatrixProfile> getUserProfile(QString userId);
    QCoro::Task<QList<MatrixProfile>> searchUsers(QString query);
    QCoro::Task<void> updateDisplayName(QString name);
    QCoro::Task<void> updateAvatar(QByteArray bytes, QString fileName);
    QCoro::Task<QString> uploadFile(QByteArray bytes, QString fileName);
    QString mxcToHttpUrl(const std::optional<QString>& uri) const;
    std::optional<QString> mxcToNullableHttpUrl(const std::optional<QString>& uri) const;

    // --- discovery and single sign-on
    QCoro::Task<HomeserverInfo> discoverHomeserver(QString serverName);
    // Also remembers the homeserver: only its login token is taken afterwards.
    QString getSsoRedirectUrl(const QString& redirectUrl, const QString& homeserver,
                              const std::optional<QString>& identityProviderId = std::nullopt);
    QCoro::Task<bool> isSsoSession(std::optional<QString> userId = std::nullopt);
    QCoro::Task<HomeserverCapabilities> discoverActiveHomeserverCapabilities();

    // The homeserver used when a saved session names none.
    static QString defaultHomeserverUrl();
    static void setDefaultHomeserverUrl(const QString& url);

    // --- steps shared between the operations
    void _setState(MatrixServiceState state);
    QCoro::Task<void> _startSync();
    QCoro::Task<void> _disposeCurrentClient();
    QCoro::Task<void> _teardownVoIPSession();
    QCoro::Task<void> _prepareClientForNewSession(QString homeserverUrl, std::optional<QString> databaseName,
                                                  std::optional<QString> targetUserId);
    std::shared_ptr<platform::http::HttpTransport> _sessionHttpInterceptor(platform::matrix::MatrixClient& client);
    QCoro::Task<bool> _tryRestoreSession(std::optional<QString> preferredUserId = std::nullopt);
    // True when the session itself reached the secure store.
    QCoro::Task<bool> _saveCredentials(MatrixCredentials credentials, bool makeActive = true);

Q_SIGNALS:
    void stateChanged(tessaly::core::MatrixServiceState state);
    // The own device's name was checked (and fixed) after sync started.
    void ownDeviceChecked();
    // cryptoStoreLoss() was found at a restore, or cleared.
    void cryptoStoreLossChanged();

public:
    ~MatrixService() override;

private:
    MatrixService();

    QCoro::Task<void> runInitialization(std::shared_ptr<SharedCompletion> completion);
    QCoro::Task<std::optional<QString>> previousUserId() const;
    QCoro::Task<void> loadUserServices(QString userId);
    QCoro::Task<void> failLogin(std::exception_ptr error, std::optional<QString> previousUser);
    QCoro::Task<void> rollbackToPreviousSession(QString userId);
    // A database left by another device of the user is cleared; its key
    // material too unless keepAccountKeys, when the new device's encryption
    // takes the old store over with them.
    QCoro::Task<void> migrateSessionToIsolatedDatabase(MatrixCredentials credentials, bool keepAccountKeys = false);
    // Starts the signed-in session in the database of the user the server named.
    QCoro::Task<void> startOwnSession(MatrixCredentials credentials);
    QCoro::Task<void> replaceClientForAccount(QString userId);
    QCoro::Task<void> revokeTokenDirectly(QString accessToken, QString homeserver);
    QCoro::Task<void> purgeUserLocalData(QString userId, std::optional<QString> homeserverUrl);
    QCoro::Task<void> clearCredentials(std::optional<QString> userId);
    QCoro::Task<bool> finishLogin(QString userId, bool sso);
    void resetPerSessionState();
    std::optional<PeerIdentity> rememberedIdentity(const QString& userId) const;
    void rememberIdentity(const std::optional<QString>& avatarUrl, const QString& displayName, const QString& userId);
    void attachSyncListeners(platform::matrix::MatrixClient& client);
    QCoro::Task<void> checkOwnDevice(platform::matrix::MatrixClient* client);
    // Compares the client's crypto store with the counts the secure store kept.
    void noteCryptoStoreLoss(const std::optional<OlmAccountRecord>& kept);
    void setCryptoStoreLoss(std::optional<CryptoStoreLoss> loss);
    // Starts the encryption services for the current client, when installed.
    QCoro::Task<void> startEncryption();
    QCoro::Task<void> forgetDecryptedMessages(std::optional<QString> userId);

    std::unique_ptr<platform::matrix::MatrixClient> client_;
    int sessionGeneration_ = 0;
    MatrixServiceState state_ = MatrixServiceState::uninitialized;
    platform::ObservableValue<MatrixServiceState> stateNotifier_{MatrixServiceState::uninitialized};
    MatrixConfig config_;
    std::optional<QString> databaseName_;
    std::shared_ptr<SharedCompletion> initialization_;
    bool olmReady_ = false;
    SessionEncryption* encryption_ = nullptr;
    SessionRooms* rooms_ = nullptr;
    std::optional<MatrixProfile> cachedOwnProfile_;
    // The homeserver of the single sign-on flow that was started last.
    std::optional<QString> pendingSsoHomeserver_;
    QList<QMetaObject::Connection> syncConnections_;
    std::optional<CryptoStoreLoss> cryptoStoreLoss_;
};

} // namespace tessaly::core
