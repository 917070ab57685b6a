#pragma once

#include "platform/matrix/matrix_api.h"
#include "platform/matrix/room.h"
#include "platform/matrix/sync_changes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {

namespace crypto {
class OlmBatch;
}
class ClientEncryption;
class ClientSecretStorage;
class MatrixStore;
class SyncLoop;
class Timeline;
class UiaRequests;
class VerificationFollowUp;
class VerificationManager;

// The crypto database that goes with an account's store file.
std::string cryptoDatabasePath(const std::string& storePath);

struct ClientOptions {
    std::string clientName;
    std::shared_ptr<MatrixStore> database;
    // State kept loaded for every room so lists and headers need no requests.
    std::vector<std::string> importantStateEvents;
    std::vector<std::string> supportedLoginTypes;
    std::vector<std::string> verificationMethods;
    bool shareKeysWithAllDevices = true;
    // The account's pickle key; without it the client runs without end-to-end encryption.
    std::function<QCoro::Task<std::string>(std::string userId)> pickleKeySource;
    std::shared_ptr<http::HttpTransport> http;
    // Runs the Olm work of room key shares, claimed sessions and device key checks (OlmWorker); a worker
    // thread when unset.
    std::function<QCoro::Task<crypto::OlmBatch>(crypto::OlmBatch)> olmWorker;
    // Asked as a session's encryption starts: until the task it gives ends,
    // what each sync leaves to send waits, except the key upload (see
    // ClientEncryption::holdRequestsUntil). Unset, nothing waits.
    std::function<QCoro::Task<void>()> requestHold;
};

// What a logged-in client is started with.
struct ClientSession {
    std::string accessToken;
    std::string userId;
    std::string deviceId;
    std::string deviceName;
    QUrl homeserver;
    std::optional<std::string> refreshToken;
    std::optional<std::string> olmAccount;
};

struct SyncStatusUpdate {
    enum class Status { waitingForResponse, processing, cleaningUp, finished, error };
    Status status;
    // The failure text of an error round.
    std::optional<QString> error;
    // The error the round raised, when it raised one.
    std::exception_ptr failure = nullptr;
};

struct UserProfile {
    std::optional<std::string> displayName;
    std::optional<std::string> avatarUrl;
};

struct DeviceInfo {
    std::string deviceId;
    std::optional<std::string> displayName;
    std::optional<std::string> lastSeenIp;
    std::optional<long long> lastSeenTs;
};

// One account's connection to its homeserver: credentials in memory only,
// the account's store, and the sync loop once logged in.
class MatrixClient : public QObject {
    Q_OBJECT
public:
    explicit MatrixClient(ClientOptions options);
    ~MatrixClient() override;

    const ClientOptions& options() const { return options_; }
    MatrixStore& database() { return *options_.database; }
    std::shared_ptr<http::HttpTransport> httpClient() const { return http_; }
    void setHttpClient(std::shared_ptr<http::HttpTransport> http);

    const QUrl& homeserver() const { return homeserver_; }
    void setHomeserver(QUrl homeserver);
    // Asks the server for its versions; on success it becomes the homeserver.
    QCoro::Task<void> checkHomeserver(QUrl homeserver);

    const std::optional<std::string>& accessToken() const { return accessToken_; }
    const std::optional<std::string>& userId() const { return userId_; }
    const std::optional<std::string>& deviceId() const { return deviceId_; }
    const std::optional<std::string>& deviceName() const { return deviceName_; }
    const std::optional<std::string>& refreshToken() const { return refreshToken_; }
    bool isLogged() const { return accessToken_ && !accessToken_->empty(); }

    // Without a session only the store is opened. With one, the record is
    // written (never the token) and the sync loop starts in the background.
    QCoro::Task<void> init(std::optional<ClientSession> session);
    QCoro::Task<LoginResult> loginWithPassword(std::string user, std::string password, std::string deviceName);
    // Logs in at the server without taking the session up: the caller starts
    // it with init, once it knows which store belongs to the user the server named.
    QCoro::Task<LoginResult> requestPasswordLogin(std::string user, std::string password, std::string deviceName);
    QCoro::Task<RegisterOutcome> registerAccount(Json body, std::string deviceName);
    // As registerAccount, leaving the session it opens for the caller to start.
    QCoro::Task<RegisterOutcome> requestRegistration(Json body, std::string deviceName);
    // Ends the session at the server, then forgets it locally.
    QCoro::Task<void> logout();
    QCoro::Task<void> abortSync();
    // Starts the sync loop again after abortSync; a running loop is left alone.
    void ensureSyncing();
    // Stops everything; the client takes no further requests.
    QCoro::Task<void> dispose();

    // "online", "offline", "unavailable"; absent leaves it to the server.
    void setSyncPresence(std::optional<std::string> presence);

    std::vector<Room> rooms();
    std::optional<Room> getRoomById(const std::string& roomId);
    // Stores the room's current member events from the server, so that
    // Room::members() lists members lazy loading left out.
    QCoro::Task<void> loadRoomMembers(std::string roomId);

    QCoro::Task<UserProfile> getProfile(std::string userId);
    QCoro::Task<void> setDisplayName(std::string name);
    QCoro::Task<void> setAvatarUrl(std::string mxcUri);
    // Content type from the file name and the first bytes; returns the mxc:// URI.
    QCoro::Task<std::string> uploadContent(QByteArray data, std::string fileName);
    QCoro::Task<Json> searchUserDirectory(std::string term);
    // The ids of m.ignored_user_list as the store holds it.
    std::vector<std::string> ignoredUsers();
    // Leaves the user's direct chats and rejects his invitations (a failed
    // leave is only logged; group rooms stay), adds him to
    // m.ignored_user_list, then clears the cache and syncs anew. Both throw
    // MatrixError (InvalidArgument) for a malformed id; unignoring one who is
    // not ignored throws it too.
    QCoro::Task<void> ignoreUser(std::string userId);
    QCoro::Task<void> unignoreUser(std::string userId);
    QCoro::Task<Json> getCapabilities();
    QCoro::Task<std::vector<DeviceInfo>> getDevices();
    QCoro::Task<void> setDeviceName(std::string deviceId, std::string name);
    QCoro::Task<void> deleteDevices(std::vector<std::string> deviceIds, std::optional<Json> auth);
    QCoro::Task<void> changePassword(std::string newPassword, std::optional<Json> auth, bool logoutDevices);
    QCoro::Task<void> deactivateAccount(std::optional<Json> auth, bool erase);
    QCoro::Task<std::string> requestPasswordEmailToken(std::string clientSecret, std::string email,
                                                       long long sendAttempt);

    // Absent until a session with a pickle key source is started.
    ClientEncryption* encryption() const { return encryption_.get(); }
    // Gives the timeline decryption, encryption for encrypted rooms and
    // re-decryption when a room key arrives.
    void configureTimeline(Timeline& timeline);

    // The account's secret storage, and the stream of user-interactive auth
    // requests that operations needing it publish.
    ClientSecretStorage& secretStorage() { return *secretStorage_; }
    UiaRequests& uiaRequests() { return *uiaRequests_; }

    // Device verification; absent while encryption is.
    VerificationManager* verification() const { return verification_.get(); }
    // Signatures and secrets after a verification; absent while encryption is.
    VerificationFollowUp* verificationFollowUp() const { return verificationFollowUp_.get(); }

    // The pickled Olm account of this device, once encryption holds one.
    std::optional<std::string> pickledOlmAccount() const { return olmAccount_; }

    // A bare API over the current transport and homeserver.
    std::shared_ptr<MatrixApi> api();

    static QByteArray contentTypeFor(const std::string& fileName, const QByteArray& data);

Q_SIGNALS:
    void syncStatus(const tessaly::platform::matrix::SyncStatusUpdate& update);
    void synced(const tessaly::platform::matrix::SyncChanges& changes);
    // Each state event of a sync, room by room (state section, then timeline), once the store has it and after synced.
    void roomStateEvent(const std::string& roomId, const tessaly::platform::matrix::StoredEvent& event);
    // A session was taken up, or it ended (logout, forgotten session, dispose).
    void loginStateChanged(bool loggedIn);

private:
    // Work resumed after an answer goes on only while its client runs: an
    // account switch disposes and deletes the client meanwhile, and the
    // answer is dropped then.
    static void requireRunning(const QPointer<MatrixClient>& self);
    void adopt(const ClientSession& session);
    QCoro::Task<void> startEncryption(const ClientSession& session);
    void startVerification();
    void stopVerification();
    void startSyncLoop();
    void announceSync(const SyncChanges& changes);
    void stopSyncLoop();
    void forgetSession();
    QCoro::Task<void> writeIgnoredUsers(Json ignored);
    QCoro::Task<void> leaveRoomsOf(std::string userId);

    ClientOptions options_;
    std::shared_ptr<http::HttpTransport> http_;
    QUrl homeserver_;
    std::shared_ptr<MatrixApi> api_;
    std::optional<std::string> accessToken_;
    std::optional<std::string> userId_;
    std::optional<std::string> deviceId_;
    std::optional<std::string> deviceName_;
    std::optional<std::string> refreshToken_;
    std::optional<std::string> olmAccount_;
    std::optional<std::string> presence_;
    std::unique_ptr<ClientEncryption> encryption_;
    // Declared after encryption_ so it goes first: it listens to it.
    std::unique_ptr<VerificationManager> verification_;
    std::unique_ptr<VerificationFollowUp> verificationFollowUp_;
    std::unique_ptr<ClientSecretStorage> secretStorage_;
    std::unique_ptr<UiaRequests> uiaRequests_;
    std::unique_ptr<SyncLoop> syncLoop_;
    std::shared_ptr<MatrixApi> syncApi_;
    bool disposed_ = false;
};

} // namespace tessaly::platform::matrix
