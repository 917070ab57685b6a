/*
 * Runs one account's session against a homeserver: login, registration, logout, sync and the
 * account requests. When loginWithPassword or registerAccount obtains a session it goes to init,
 * which adopts the credentials, starts encryption if there is a pickle key source, stores the
 * client record and starts the sync loop. Requests go through the shared MatrixApi from api(),
 * which is rebuilt after the homeserver, transport or session changes. The client can be deleted
 * during an await, so coroutines that need it afterwards hold a QPointer and call requireRunning
 * first. The sync loop must stop before encryption_ is replaced or destroyed.
 */
#include "platform/matrix/matrix_client.h"

#include "platform/matrix/client_encryption.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room_typing.h"
#include "platform/matrix/sync_loop.h"
#include "platform/matrix/uia_request.h"
#include "platform/matrix/verification_follow_up.h"
#include "platform/matrix/verification_manager.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <stdexcept>

namespace tessaly::platform::matrix {
namespace {

// Members arrive with the events that need them, not all at once.
Json lazyLoadingFilter()
{
    // The double braces matter: a list of pairs that each start with a string becomes a JSON
    // object, while a single {"lazy_load_members", true} would become a two-element array.
    return Json{{"room", {{"state", {{"lazy_load_members", true}}}, {"timeline", {{"lazy_load_members", true}}}}}};
}

// A missing key, a null and a value of another type all give nullopt, so {"display_name": 5} reads
// as no name.
std::optional<std::string> optionalString(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

} // namespace

// options_ is declared before http_ and so is initialised first; http_ can therefore read the
// transport from it after the move.
MatrixClient::MatrixClient(ClientOptions options) : options_(std::move(options)), http_(options_.http)
{
    if (!options_.database || !http_)
        throw MatrixError::invalidArgument("a client needs a database and an HTTP client");
    secretStorage_ = std::make_unique<ClientSecretStorage>(*this);
    uiaRequests_ = std::make_unique<UiaRequests>();
    RoomTyping::of(*this);
}

MatrixClient::~MatrixClient()
{
    stopSyncLoop();
}

void MatrixClient::setHttpClient(std::shared_ptr<http::HttpTransport> http)
{
    http_ = std::move(http);
    // A MatrixApi is bound to its transport when built, so the cached one is dropped and the next
    // api() call makes another. Requests under way keep the old one through their own shared
    // pointer.
    api_.reset();
}

void MatrixClient::setHomeserver(QUrl homeserver)
{
    homeserver_ = std::move(homeserver);
    api_.reset();
}

// Built on first use and cached until the next reset. The token is handed over only at that
// moment, so new credentials need an api_.reset() after them, which adopt gets from setHomeserver.
std::shared_ptr<MatrixApi> MatrixClient::api()
{
    if (disposed_)
        throw MatrixError::invalidArgument("the client was disposed");
    if (!api_) {
        // The API keeps a reference to the transport; the deleter keeps the transport alive with it.
        auto transport = http_;
        api_ = std::shared_ptr<MatrixApi>(new MatrixApi(*transport, homeserver_),
                                          [transport](MatrixApi* api) { delete api; });
        if (accessToken_)
            api_->setAccessToken(*accessToken_);
    }
    return api_;
}

// Static and given a QPointer because the client itself may be gone: self is tested for null
// before disposed_ is read. The exception ends the calling coroutine before it touches a member.
void MatrixClient::requireRunning(const QPointer<MatrixClient>& self)
{
    if (!self || self->disposed_)
        throw std::runtime_error("the client ended while its request was under way");
}

QCoro::Task<void> MatrixClient::checkHomeserver(QUrl homeserver)
{
    QPointer<MatrixClient> self(this);
    auto transport = http_;
    // The probe is separate from api_, so a failing versions() leaves the current homeserver in
    // use. The local transport pointer keeps alive what the probe refers to during the wait.
    MatrixApi probe(*transport, homeserver);
    co_await probe.versions();
    requireRunning(self);
    setHomeserver(std::move(homeserver));
}

void MatrixClient::adopt(const ClientSession& session)
{
    accessToken_ = session.accessToken;
    userId_ = session.userId;
    deviceId_ = session.deviceId;
    deviceName_ = session.deviceName;
    refreshToken_ = session.refreshToken;
    olmAccount_ = session.olmAccount;
    setHomeserver(session.homeserver);
    Q_EMIT loginStateChanged(isLogged());
}

QCoro::Task<void> MatrixClient::init(std::optional<ClientSession> session)
{
    if (disposed_)
        throw MatrixError::invalidArgument("the client was disposed");
    if (!session)
        co_return;
    adopt(*session);
    // Starting from the stored record preserves keys that are not set below; a first start begins
    // with an empty object.
    Json record = database().clientRecord().value_or(Json::object());
    // Older records carried the token; it lives in the secure store only.
    record.erase("token");
    record.erase("refresh_token");
    record["user_id"] = session->userId;
    record["device_id"] = session->deviceId;
    record["device_name"] = session->deviceName;
    record["homeserver_url"] = session->homeserver.toString().toStdString();
    // The running loop hands each sync to the encryption about to be replaced.
    stopSyncLoop();
    stopVerification();
    if (options_.pickleKeySource)
        co_await startEncryption(*session);
    if (encryption_)
        startVerification();
    // startEncryption has by now put the current pickle into olmAccount_, so the record is
    // completed and stored only after it. Without encryption this is the pickle the session
    // brought, if any.
    if (olmAccount_)
        record["olm_account"] = *olmAccount_;
    database().storeClientRecord(record);
    startSyncLoop();
}

QCoro::Task<LoginResult> MatrixClient::requestPasswordLogin(std::string user, std::string password,
                                                            std::string deviceName)
{
    QPointer<MatrixClient> self(this);
    // The local pointer keeps this API alive through the await even if api_ is reset meanwhile.
    auto connection = api();
    LoginResult result = co_await connection->loginWithPassword(user, password, deviceName);
    requireRunning(self);
    co_return result;
}

QCoro::Task<LoginResult> MatrixClient::loginWithPassword(std::string user, std::string password,
                                                         std::string deviceName)
{
    const LoginResult result = co_await requestPasswordLogin(std::move(user), std::move(password), deviceName);
    ClientSession session{result.accessToken, result.userId, result.deviceId, deviceName, homeserver_,
                          result.refreshToken, std::nullopt};
    co_await init(std::move(session));
    co_return result;
}

QCoro::Task<RegisterOutcome> MatrixClient::requestRegistration(Json body, std::string deviceName)
{
    QPointer<MatrixClient> self(this);
    auto connection = api();
    // An empty name leaves whatever the body already holds under this key.
    if (!deviceName.empty())
        body["initial_device_display_name"] = deviceName;
    RegisterOutcome outcome = co_await connection->registerAccount(std::move(body));
    requireRunning(self);
    // An outcome without a session goes back to the caller as it is. With one, the values needed
    // to start it are checked here, so registerAccount can build its ClientSession without testing
    // them again.
    if (outcome.session) {
        const LoginResult& session = *outcome.session;
        if (session.accessToken.empty() || session.deviceId.empty() || session.userId.empty() || homeserver_.isEmpty())
            throw MatrixError::malformed("Registered but token, device ID, user ID or homeserver is null.");
    }
    co_return outcome;
}

QCoro::Task<RegisterOutcome> MatrixClient::registerAccount(Json body, std::string deviceName)
{
    RegisterOutcome outcome = co_await requestRegistration(std::move(body), deviceName);
    if (outcome.session) {
        const LoginResult& session = *outcome.session;
        ClientSession started{session.accessToken, session.userId, session.deviceId, deviceName, homeserver_,
                              session.refreshToken, std::nullopt};
        co_await init(std::move(started));
    }
    co_return outcome;
}

QCoro::Task<void> MatrixClient::logout()
{
    QPointer<MatrixClient> self(this);
    stopSyncLoop();
    // A failed request must not keep the session alive locally: the error is held here while the
    // local state is cleared, and rethrown at the end.
    std::exception_ptr failure;
    if (isLogged()) {
        try {
            auto connection = api();
            co_await connection->logout();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // If the client was disposed or deleted during the wait, this throws and the stores below are
    // left as they are.
    requireRunning(self);
    forgetSession();
    database().clear();
    // Verification listens to encryption_, so it stops first. The crypto store is reached through
    // encryption_ and has to be cleared before the reset.
    stopVerification();
    if (encryption_) {
        encryption_->cryptoStore().clear();
        encryption_.reset();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// homeserver_ and deviceName_ stay set, so a later login on this client goes to the same server.
void MatrixClient::forgetSession()
{
    accessToken_.reset();
    refreshToken_.reset();
    userId_.reset();
    deviceId_.reset();
    olmAccount_.reset();
    api_.reset();
    if (secretStorage_)
        secretStorage_->forget();
    Q_EMIT loginStateChanged(false);
}

QCoro::Task<void> MatrixClient::abortSync()
{
    stopSyncLoop();
    co_return;
}

void MatrixClient::ensureSyncing()
{
    // dispose leaves the access token in place, so isLogged() can still be true afterwards;
    // disposed_ is what keeps a new loop from starting then.
    if (!syncLoop_ && isLogged() && !disposed_)
        startSyncLoop();
}

QCoro::Task<void> MatrixClient::dispose()
{
    stopSyncLoop();
    // From here on api() throws and requireRunning fails. It is set before the transport closes,
    // so a coroutine resumed by that finds the client ended.
    disposed_ = true;
    stopVerification();
    encryption_.reset();
    api_.reset();
    if (http_)
        http_->close();
    Q_EMIT loginStateChanged(false);
    co_return;
}

void MatrixClient::setSyncPresence(std::optional<std::string> presence)
{
    // Kept even when no loop runs, because startSyncLoop hands it to the next one.
    presence_ = std::move(presence);
    if (syncLoop_)
        syncLoop_->setPresence(presence_);
}

void MatrixClient::startSyncLoop()
{
    stopSyncLoop();
    // The loop works on a reference to this API, so syncApi_ holds it separately from api_, which
    // a change of homeserver or transport resets while the loop still polls.
    syncApi_ = api();
    syncLoop_ = std::make_unique<SyncLoop>(*syncApi_, database());
    syncLoop_->setFilter(lazyLoadingFilter());
    syncLoop_->setPresence(presence_);
    if (encryption_) {
        // The hook captures a raw pointer, which holds only because init, logout and dispose stop
        // the loop before encryption_ is replaced or reset.
        ClientEncryption* encryption = encryption_.get();
        syncLoop_->setBeforeApply([encryption](const SyncChanges& changes) { return encryption->receiveSync(changes); });
        // Device keys go up before the first answer arrives.
        encryption->sendDueRequests();
    }
    connect(syncLoop_.get(), &SyncLoop::phaseChanged, this, [this](SyncLoop::Phase phase) {
        using Status = SyncStatusUpdate::Status;
        // Indexed by the numeric value of the phase, so the entries must follow the order of
        // SyncLoop::Phase, and a new phase needs an entry here. The error status has no entry
        // because it comes from syncFailed.
        static constexpr Status kStatus[] = {Status::waitingForResponse, Status::processing, Status::cleaningUp,
                                             Status::finished};
        Q_EMIT syncStatus(SyncStatusUpdate{kStatus[static_cast<int>(phase)], std::nullopt});
    });
    connect(syncLoop_.get(), &SyncLoop::syncFailed, this,
            [this](const QString& message, const std::exception_ptr& error) {
                Q_EMIT syncStatus(SyncStatusUpdate{SyncStatusUpdate::Status::error, message, error});
            });
    connect(syncLoop_.get(), &SyncLoop::synced, this, &MatrixClient::announceSync);
    syncLoop_->start();
}

void MatrixClient::stopSyncLoop()
{
    if (!syncLoop_)
        return;
    syncLoop_->stop();
    // The loop's coroutine may still be unwinding on this call stack; it and
    // the API it polls through go together, later.
    SyncLoop* loop = syncLoop_.release();
    // The empty lambda exists for its capture: destroyed is emitted after SyncLoop's own
    // destructor has run, and the API is released with the connection, so it outlives the loop's
    // members.
    connect(loop, &QObject::destroyed, [api = std::move(syncApi_)] {});
    loop->deleteLater();
}

std::vector<Room> MatrixClient::rooms()
{
    std::vector<Room> out;
    for (const StoredRoom& room : database().rooms())
        out.emplace_back(database(), room.roomId);
    return out;
}

std::optional<Room> MatrixClient::getRoomById(const std::string& roomId)
{
    // An id the store does not know gives nullopt rather than a Room with nothing behind it.
    if (!database().room(roomId))
        return std::nullopt;
    return Room(database(), roomId);
}

QCoro::Task<UserProfile> MatrixClient::getProfile(std::string userId)
{
    auto connection = api();
    const Json profile = co_await connection->profile(userId);
    co_return UserProfile{optionalString(profile, "displayname"), optionalString(profile, "avatar_url")};
}

QCoro::Task<void> MatrixClient::setDisplayName(std::string name)
{
    auto connection = api();
    co_await connection->setDisplayName(userId_.value_or(std::string()), name);
}

QCoro::Task<void> MatrixClient::setAvatarUrl(std::string mxcUri)
{
    auto connection = api();
    co_await connection->setAvatarUrl(userId_.value_or(std::string()), mxcUri);
}

QByteArray MatrixClient::contentTypeFor(const std::string& fileName, const QByteArray& data)
{
    static const QMimeDatabase mimes;
    // MatchExtension looks at the name alone, so "photo.png" gives image/png whatever the bytes
    // are. Only a name without a known extension falls through to the data.
    const QMimeType byName = mimes.mimeTypeForFile(QString::fromStdString(fileName), QMimeDatabase::MatchExtension);
    if (!byName.isDefault())
        return byName.name().toUtf8();
    return mimes.mimeTypeForData(data).name().toUtf8();
}

QCoro::Task<std::string> MatrixClient::uploadContent(QByteArray data, std::string fileName)
{
    QPointer<MatrixClient> self(this);
    auto connection = api();
    // Has to come before the upload call, which moves data away.
    const QByteArray contentType = contentTypeFor(fileName, data);
    std::string uri = co_await connection->uploadMedia(std::move(data), contentType, fileName);
    // The media belongs to the account that sent it, not to whoever signed in since.
    requireRunning(self);
    co_return uri;
}

QCoro::Task<Json> MatrixClient::searchUserDirectory(std::string term)
{
    auto connection = api();
    co_return co_await connection->searchUsers(term);
}

QCoro::Task<Json> MatrixClient::getCapabilities()
{
    auto connection = api();
    co_return co_await connection->capabilities();
}

QCoro::Task<std::vector<DeviceInfo>> MatrixClient::getDevices()
{
    auto connection = api();
    const Json answer = co_await connection->devices();
    std::vector<DeviceInfo> devices;
    const auto list = answer.find("devices");
    if (list == answer.end() || !list->is_array())
        throw MatrixError::malformed("devices answer has no device list");
    for (const Json& device : *list) {
        // An entry without a string id is skipped and does not fail the whole list: of
        // {"device_id": "A"}, 7 and {"device_id": 5} only the first is returned. The is_object
        // test also guards the lookups below.
        const auto id = device.is_object() ? optionalString(device, "device_id") : std::nullopt;
        if (!id)
            continue;
        DeviceInfo info{*id, optionalString(device, "display_name"), optionalString(device, "last_seen_ip"),
                        std::nullopt};
        // A timestamp that is missing or not an integer leaves lastSeenTs absent, while the device
        // is still listed.
        if (const auto ts = device.find("last_seen_ts"); ts != device.end() && ts->is_number_integer())
            info.lastSeenTs = ts->get<long long>();
        devices.push_back(std::move(info));
    }
    co_return devices;
}

QCoro::Task<void> MatrixClient::setDeviceName(std::string deviceId, std::string name)
{
    auto connection = api();
    co_await connection->setDeviceDisplayName(deviceId, name);
}

QCoro::Task<void> MatrixClient::deleteDevices(std::vector<std::string> deviceIds, std::optional<Json> auth)
{
    auto connection = api();
    co_await connection->deleteDevices(deviceIds, std::move(auth));
}

} // namespace tessaly::platform::matrix
