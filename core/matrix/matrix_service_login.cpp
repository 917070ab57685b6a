/*
 * Logs users in by password or single sign-on token and, when that fails, tries to bring the
 * previous session back. Both ways note the previous user, hold the first-list gate and build a
 * fresh client before they ask the server for a login. The credentials are then saved and the
 * session starts in the database named after the user the server confirmed. finishLogin starts
 * encryption and sync, while failLogin restores the earlier account and throws the mapped error.
 * The gate, databaseName_ and pendingSsoHomeserver_ carry state between the steps.
 */
#include "core/matrix/matrix_service.h"

#include "core/matrix/local_http_interceptor.h"
#include "core/matrix/matrix_database_helper.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/session_encryption.h"
#include "core/matrix/session_rooms.h"
#include "core/notifications/notification_settings_service.h"
#include "core/services/app_log_service.h"
#include "core/services/chat_preferences_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/first_list_gate.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/secret_redactor.h"
#include "core/utils/with_timeout.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/http/loopback_host.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_store.h"

#include <QDateTime>

namespace tessaly::core {
namespace {

// Gives @alice for alice, without a server part; dbNameForUser adds the homeserver's host when it
// builds the database name.
QString targetUserIdFor(const QString& username)
{
    const QString trimmed = username.trimmed();
    return trimmed.startsWith('@') ? trimmed : QStringLiteral("@") + trimmed;
}

MatrixCredentials credentialsOf(const platform::matrix::LoginResult& result, const QString& homeserver)
{
    std::optional<QString> refresh;
    if (result.refreshToken)
        refresh = QString::fromStdString(*result.refreshToken);
    return MatrixCredentials({QString::fromStdString(result.userId), QString::fromStdString(result.accessToken),
                              QString::fromStdString(result.deviceId), homeserver, refresh, std::nullopt});
}

// Tells whether a database already holds a session, and for which device. A missing record and a
// missing, empty or non-text device_id all count as no session.
std::optional<std::string> recordDeviceId(platform::matrix::MatrixClient& client)
{
    const auto record = client.database().clientRecord();
    if (!record)
        return std::nullopt;
    const auto it = record->find("device_id");
    if (it == record->end() || !it->is_string() || it->get<std::string>().empty())
        return std::nullopt;
    return it->get<std::string>();
}

platform::matrix::ClientSession clientSessionOf(const MatrixCredentials& credentials, const std::optional<QString>& olm)
{
    QString address = credentials.homeserver().trimmed();
    if (!address.startsWith(QStringLiteral("http://")) && !address.startsWith(QStringLiteral("https://")))
        address = QStringLiteral("https://") + address;
    platform::matrix::ClientSession session{credentials.accessToken().toStdString(), credentials.userId().toStdString(),
                                            credentials.deviceId().toStdString(),
                                            MatrixConfig::deviceDisplayName.toStdString(), QUrl(address),
                                            std::nullopt, std::nullopt};
    if (credentials.refreshToken())
        session.refreshToken = credentials.refreshToken()->toStdString();
    if (olm)
        session.olmAccount = olm->toStdString();
    return session;
}

} // namespace

// Both logins write this entry and isSsoSession reads it, so a new prefix would orphan the entries
// already stored.
QString MatrixService::loginMethodKey(const QString& userId)
{
    return QStringLiteral("login_method_") + userId;
}

// Turns a caught exception into the one type that login callers see. The pointer must hold an
// exception, and a type outside std::exception leaves as a throw instead of a result. Handlers are
// tried in order, so the specific ones stand before std::exception.
MatrixServiceError MatrixService::mapMatrixError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const MatrixServiceError& mapped) {
        // Handed on as it is, or its code would be lost and its text would get the prefix a second
        // time.
        return mapped;
    } catch (const platform::matrix::MatrixError& matrix) {
        // The server's words are shown; its errcode stays with the error as its code.
        if (matrix.kind() == platform::matrix::MatrixError::Kind::Server && !matrix.errcode().empty())
            return MatrixServiceError(QString::fromStdString(matrix.message()),
                                      QString::fromStdString(matrix.errcode()), error);
        return MatrixServiceError(QString::fromStdString(matrix.message()), std::nullopt, error);
    } catch (const platform::http::HttpError& http) {
        if (http.kind() == platform::http::HttpError::Kind::Network)
            return MatrixServiceError(QStringLiteral("Network error: ") + QString::fromUtf8(http.what()),
                                      QStringLiteral("NETWORK_ERROR"), error);
        return MatrixServiceError(QString::fromUtf8(http.what()), std::nullopt, error);
    } catch (const std::exception& other) {
        return MatrixServiceError(QString::fromUtf8(other.what()), std::nullopt, error);
    }
}

// Asked before a login replaces the client, so failLogin knows which account to bring back. The
// stored id covers the case where no session is running.
QCoro::Task<std::optional<QString>> MatrixService::previousUserId() const
{
    if (const auto current = userId())
        co_return current;
    co_return co_await MatrixSecureStore::shared().getActiveUserId();
}

QCoro::Task<void> MatrixService::startEncryption()
{
    if (encryption_)
        co_await encryption_->initializeEncryption();
}

// An exception from these steps goes to the caller, where it makes the login or account switch
// fail.
QCoro::Task<void> MatrixService::loadUserServices(QString userId)
{
    if (rooms_)
        co_await rooms_->loadViewer(userId);
    co_await NotificationSettingsService::instance().loadSettingsForUser(userId);
    co_await ChatPreferencesService::instance().loadForUser(userId);
}

// Last step of both logins. The result does not mean success: true tells the caller that the user
// should be asked about recovery, while a failed login leaves as an exception. Encryption trouble
// is only logged, so the user still gets in.
QCoro::Task<bool> MatrixService::finishLogin(QString userId, bool sso)
{
    if (rooms_)
        rooms_->resetRoomService(true);
    try {
        co_await startEncryption();
    } catch (const std::exception& error) {
        AppLogService::warn((sso ? QStringLiteral("Khởi tạo mã hóa SSO cảnh báo: ")
                                 : QStringLiteral("Khởi tạo mã hóa cảnh báo: ")) + errorText(error),
                            QStringLiteral("CRYPTO"));
    }
    bool needsRecovery = false;
    try {
        // Shared with the task, so the flag stays valid for a question that outlasts the wait. If
        // no answer comes in time it is still false, and the login goes on without a prompt.
        auto answer = std::make_shared<bool>(false);
        std::function<QCoro::Task<void>()> ask = [this, answer]() -> QCoro::Task<void> {
            if (encryption_)
                *answer = co_await encryption_->shouldPromptForRecovery();
        };
        co_await awaitWithin(std::move(ask), std::chrono::seconds(5));
        needsRecovery = *answer;
    } catch (const std::exception& error) {
        AppLogService::warn(QStringLiteral("shouldPromptForRecovery cảnh báo: ") + errorText(error), QStringLiteral("CRYPTO"));
    }
    _setState(MatrixServiceState::loggedIn);
    if (needsRecovery)
        AppLogService::matrix(sso ? QStringLiteral("🔐 Phát hiện key backup sau khi đăng nhập SSO")
                                  : QStringLiteral("🔐 Phát hiện key backup cũ - Chờ quyết định khôi phục từ người dùng"));
    // Not awaited, unlike in switchAccount: the login returns while sync goes on, and a later sync
    // error does not end in failLogin.
    spawn(_startSync());
    if (!needsRecovery)
        AppLogService::matrix((sso ? QStringLiteral("✅ Đã đăng nhập SSO thành công cho ")
                                   : QStringLiteral("✅ Đã đăng nhập và kích hoạt sync cho ")) + userId);
    co_return needsRecovery;
}

// Ends by throwing, so callers get no value from it. The rollback runs first, so by the time the
// error arrives the old account is back or the state is error.
QCoro::Task<void> MatrixService::failLogin(std::exception_ptr error, std::optional<QString> previousUser)
{
    // The login held this gate; without the release, a restored client would find it still held.
    FirstListGate::instance().release();
    const bool clientIsPrevious = previousUser && userId() == previousUser;
    if (!previousUser || previousUser->isEmpty() || clientIsPrevious)
        _setState(MatrixServiceState::error);
    else
        co_await rollbackToPreviousSession(*previousUser);
    std::rethrow_exception(std::make_exception_ptr(mapMatrixError(error)));
}

// The order matters: the database for the typed name is opened and purged of an older session
// before the server is asked, and the credentials are saved before the session starts. The result
// is that of finishLogin.
QCoro::Task<bool> MatrixService::loginWithPassword(QString homeserver, QString username, QString password)
{
    AppLogService::matrix(QStringLiteral("🔐 Bắt đầu đăng nhập: user=") + username + QStringLiteral(" trên homeserver=")
                          + redactUrl(homeserver));
    const auto previous = co_await previousUserId();
    _setState(MatrixServiceState::loggingIn);
    FirstListGate::instance().hold();
    std::exception_ptr failure;
    try {
        const QString target = targetUserIdFor(username);
        co_await _prepareClientForNewSession(homeserver, std::nullopt, target);
        try {
            // A device id in the record means an earlier session used this database. Its data and
            // keys belong to that device, so both go before the new login. Trouble here does not
            // stop the login.
            if (const auto device = recordDeviceId(*client_)) {
                AppLogService::warn(QStringLiteral("🧹 Xóa dữ liệu phiên cũ (device=") + QString::fromStdString(*device)
                                        + QStringLiteral(") trước khi đăng nhập mới cho ") + target,
                                    QStringLiteral("CRYPTO"));
                client_->database().clear();
                co_await MatrixSecureStore::shared().clearEncryptionKeys(target);
            }
        } catch (const std::exception&) {
        }
        const QUrl address = platform::http::reachableAddress(QUrl(homeserver));
        const bool local = platform::http::isLoopbackHost(address);
        client_->setHomeserver(address);
        if (!local) {
            AppLogService::matrix(QStringLiteral("Kiểm tra homeserver: ") + redactUrl(address.toString())
                                  + QStringLiteral("..."));
            try {
                co_await client_->checkHomeserver(address);
                AppLogService::matrix(QStringLiteral("✅ Kết nối homeserver thành công: ")
                                      + redactUrl(client_->homeserver().toString()));
            } catch (const std::exception& error) {
                AppLogService::warn(QStringLiteral("checkHomeserver cảnh báo: ") + errorText(error)
                                    + QStringLiteral(", đặt lại URI ban đầu"));
                // The check may have moved the client to another address before it failed, so the
                // one from above is set again.
                client_->setHomeserver(address);
            }
        }
        const auto result = co_await client_->requestPasswordLogin(username.toStdString(), password.toStdString(),
                                                                   MatrixConfig::deviceDisplayName.toStdString());
        const QString userId = QString::fromStdString(result.userId);
        const QString homeserverText = client_->homeserver().isEmpty() ? homeserver : client_->homeserver().toString();
        AppLogService::matrix(QStringLiteral("Đăng nhập thành công: userId=") + userId + QStringLiteral(", deviceId=")
                              + QString::fromStdString(result.deviceId) + QStringLiteral(" trên ")
                              + redactUrl(homeserverText));
        const MatrixCredentials credentials = credentialsOf(result, homeserverText);
        co_await _saveCredentials(credentials);
        co_await MatrixSecureStore::shared().store(loginMethodKey(userId), QStringLiteral("password"));
        co_await startOwnSession(credentials);
        co_await loadUserServices(userId);
        co_return co_await finishLogin(userId, false);
    } catch (const std::exception& error) {
        AppLogService::error(QStringLiteral("Đăng nhập thất bại cho ") + username + QStringLiteral(" trên ")
                                 + redactUrl(homeserver),
                             errorText(error), std::nullopt, QStringLiteral("MATRIX"));
        failure = std::current_exception();
    }
    // Stands outside the handler because a handler cannot co_await. failLogin throws, so the
    // co_return below is not reached.
    co_await failLogin(failure, previous);
    co_return false;
}

// The user is unknown until the server has answered the token, so the client first opens a
// temporary database and the session moves to the user's own one afterwards. A declined account is
// logged out again before any credentials are stored.
QCoro::Task<bool> MatrixService::loginWithToken(QString homeserver, QString loginToken, SsoAccountConfirmation confirm)
{
    AppLogService::matrix(QStringLiteral("🔑 Bắt đầu đăng nhập SSO Token trên homeserver: ")
                          + redactUrl(homeserver));
    // A token arriving for a homeserver this app did not send the user to is refused.
    QString trimmed = homeserver;
    while (trimmed.endsWith('/'))
        trimmed.chop(1);
    // getSsoRedirectUrl trims slashes the same way, so a trailing one makes no difference. With no
    // sign-on begun the value is unset and the token is refused. This runs before the state
    // changes, so a running session is left alone.
    if (pendingSsoHomeserver_ != trimmed)
        throw MatrixServiceError(QStringLiteral("Phiên đăng nhập một lần không khớp với máy chủ đã mở: ") + homeserver,
                                 QStringLiteral("SSO_HOMESERVER_MISMATCH"));
    const auto previous = co_await previousUserId();
    _setState(MatrixServiceState::loggingIn);
    FirstListGate::instance().hold();
    std::exception_ptr failure;
    try {
        // The time in the name keeps attempts apart, and databaseName_ remembers it so that the
        // migration can delete the file.
        const QString temporary = QStringLiteral("veska_matrix_sso_")
            + QString::number(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000);
        co_await _prepareClientForNewSession(homeserver, temporary, std::nullopt);
        const QUrl address(homeserver);
        client_->setHomeserver(address);
        try {
            co_await client_->checkHomeserver(address);
        } catch (const std::exception& error) {
            AppLogService::warn(QStringLiteral("checkHomeserver cảnh báo: ") + errorText(error));
            client_->setHomeserver(address);
        }
        // The exchange runs over its own transport, and its result is not given to the temporary
        // client, which the migration replaces.
        auto transport = std::make_shared<LocalHttpInterceptor>(std::make_shared<platform::http::HttpClient>());
        platform::matrix::LoginResult result;
        std::exception_ptr requestFailure;
        const QString homeserverText = client_->homeserver().isEmpty() ? homeserver : client_->homeserver().toString();
        bool confirmed = true;
        try {
            platform::matrix::MatrixApi api(*transport, address);
            result = co_await api.loginWithToken(loginToken.toStdString(), MatrixConfig::deviceDisplayName.toStdString());
            // Anyone who can reach the callback can hand in a token: the user sees whose it is first.
            if (confirm)
                confirmed = co_await confirm(QString::fromStdString(result.userId), homeserverText);
            if (!confirmed) {
                // The token is already valid on the server, so declining has to end that session
                // there too.
                api.setAccessToken(result.accessToken);
                co_await api.logout();
            }
        } catch (const std::exception&) {
            // Kept so that the transport is closed on this path as well, before the failure is
            // thrown on.
            requestFailure = std::current_exception();
        }
        transport->close();
        // Checked ahead of requestFailure: if the logout itself failed, the user still gets the
        // declined error.
        if (!confirmed) {
            AppLogService::warn(QStringLiteral("Đăng nhập SSO bị từ chối: tài khoản ")
                                    + QString::fromStdString(result.userId)
                                    + QStringLiteral(" không được người dùng xác nhận"),
                                QStringLiteral("MATRIX"));
            throw MatrixServiceError(QStringLiteral("Đăng nhập SSO đã bị hủy."), QStringLiteral("SSO_ACCOUNT_DECLINED"));
        }
        if (requestFailure)
            std::rethrow_exception(requestFailure);
        const QString userId = QString::fromStdString(result.userId);
        AppLogService::matrix(QStringLiteral("Đăng nhập SSO thành công: userId=") + userId + QStringLiteral(", deviceId=")
                              + QString::fromStdString(result.deviceId));
        const MatrixCredentials credentials = credentialsOf(result, homeserverText);
        co_await _saveCredentials(credentials);
        co_await MatrixSecureStore::shared().store(loginMethodKey(userId), QStringLiteral("sso"));
        co_await migrateSessionToIsolatedDatabase(credentials);
        co_await loadUserServices(userId);
        // Kept until now: after a failed token the user may paste another one.
        pendingSsoHomeserver_.reset();
        co_return co_await finishLogin(userId, true);
    } catch (const std::exception& error) {
        AppLogService::error(QStringLiteral("Đăng nhập SSO thất bại trên ") + redactUrl(homeserver), errorText(error),
                             std::nullopt, QStringLiteral("MATRIX"));
        failure = std::current_exception();
    }
    co_await failLogin(failure, previous);
    co_return false;
}

// Starts the session in the user's own database and drops the one used so far. Single sign-on
// comes here from its temporary database, startOwnSession when the typed name led to a different
// one. An Olm account found in the old database, or else in the old client, is saved in the secure
// store and handed to init. keepAccountKeys spares the stored keys when the target holds another
// device's data and no Olm account was carried over.
QCoro::Task<void> MatrixService::migrateSessionToIsolatedDatabase(MatrixCredentials credentials, bool keepAccountKeys)
{
    auto& store = MatrixSecureStore::shared();
    const QString userId = credentials.userId();
    const QString target = dbNameForUser(userId, credentials.homeserver());
    AppLogService::matrix(QStringLiteral("🔒 Chuyển phiên ") + userId + QStringLiteral(" sang database phân vùng (")
                          + target + QStringLiteral(")..."));
    // Read before the old database is cleared below, which would lose it.
    std::optional<QString> carried;
    try {
        if (const auto record = client_->database().clientRecord()) {
            if (const auto it = record->find("olm_account"); it != record->end() && it->is_string())
                carried = QString::fromStdString(it->get<std::string>());
        }
        if (!carried && client_->pickledOlmAccount())
            carried = QString::fromStdString(*client_->pickledOlmAccount());
        if (carried && carried->isEmpty())
            carried.reset();
        if (carried)
            co_await store.storeOlmAccount(*carried, userId);
    } catch (const std::exception& error) {
        AppLogService::warn(QStringLiteral("Không thể sao lưu Olm account trước khi chuyển DB SSO: ") + errorText(error),
                            QStringLiteral("CRYPTO"));
        carried.reset();
    }
    // _prepareClientForNewSession overwrites databaseName_, so the old name is kept for the
    // deletion.
    const auto temporary = databaseName_;
    try {
        client_->database().clear();
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Error clearing temporary shared SSO database: ") + errorText(error));
    }
    co_await _prepareClientForNewSession(credentials.homeserver(), std::nullopt, userId);
    // Deleted only after _prepareClientForNewSession has disposed the old client that was using
    // the file.
    if (temporary)
        MatrixDatabaseHelper::deleteDatabaseFile(*temporary);
    std::optional<std::string> storedDevice;
    try {
        storedDevice = recordDeviceId(*client_);
    } catch (const std::exception&) {
    }
    // Another device used this database before. If the record says AAA and the server has now
    // given BBB, the data of AAA is cleared so that BBB does not start on foreign keys.
    if (storedDevice && *storedDevice != credentials.deviceId().toStdString()) {
        AppLogService::warn(QStringLiteral("🧹 Phát hiện dữ liệu phiên cũ (device=") + QString::fromStdString(*storedDevice)
                                + QStringLiteral(") trong ") + target + QStringLiteral(" khi đăng nhập thiết bị mới (")
                                + credentials.deviceId()
                                + QStringLiteral("). Xóa sạch DB & khóa Olm cũ để tránh xung đột Ed25519/SSSS."),
                            QStringLiteral("CRYPTO"));
        try {
            client_->database().clear();
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ Error clearing stale isolated database: ") + errorText(error));
        }
        // Stored keys go only when nothing was carried over; otherwise this would delete the
        // account saved a moment ago.
        if (!carried && !keepAccountKeys) {
            try {
                co_await store.clearEncryptionKeys(userId);
            } catch (const std::exception&) {
            }
        }
    }
    std::optional<QString> olm = carried;
    // A stored Olm account fits only its own device, so it is read just when the database record
    // names the device of these credentials.
    if (!olm && storedDevice && *storedDevice == credentials.deviceId().toStdString())
        olm = co_await store.getOlmAccount(userId);
    const platform::matrix::ClientSession session = clientSessionOf(credentials, olm);
    auto* client = client_.get();
    std::function<QCoro::Task<void>()> start = [client, session]() { return client->init(session); };
    co_await awaitWithin(std::move(start), std::chrono::seconds(20));
    // init may have created or changed the account, so what the client holds now replaces the
    // stored copy. A failed write does not end the login.
    if (const auto pickle = client_->pickledOlmAccount(); pickle && !pickle->empty()) {
        try {
            co_await store.storeOlmAccount(QString::fromStdString(*pickle), userId);
        } catch (const std::exception&) {
        }
    }
    co_await _saveCredentials(credentials);
    AppLogService::matrix(QStringLiteral("✅ Phiên SSO đã được phân vùng vào ") + target);
}

// Example: a user types Alice, which opens veska_matrix_db_Alice_matrix_org, but the server
// answers @alice:matrix.org, whose name is veska_matrix_db_alice_matrix_org, so the session moves.
// When the names agree, init runs on the client as it stands, with no Olm account handed in.
QCoro::Task<void> MatrixService::startOwnSession(MatrixCredentials credentials)
{
    // The database was chosen from the typed name before the server named the
    // user; when they differ, restore and purge look for the user's own file,
    // so the session starts there, its first sync and key upload only once.
    if (databaseName_ != dbNameForUser(credentials.userId(), credentials.homeserver()))
        co_await migrateSessionToIsolatedDatabase(credentials, true);
    else
        co_await client_->init(clientSessionOf(credentials, std::nullopt));
}

// Takes the same steps as switchAccount but tries no other account. It swallows std::exception
// because failLogin still has the login error to throw, so a failed rollback shows only as the
// error state and a debug line.
QCoro::Task<void> MatrixService::rollbackToPreviousSession(QString userId)
{
    try {
        co_await replaceClientForAccount(userId);
        co_await MatrixSecureStore::shared().setActiveUserId(userId);
        _setState(MatrixServiceState::loggedIn);
        try {
            co_await startEncryption();
        } catch (const std::exception&) {
        }
        co_await _startSync();
        debugConsole(QStringLiteral("✅ [MatrixService] Successfully restored previous session: ") + userId);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ [MatrixService] Failed to rollback session: ") + errorText(error));
        _setState(MatrixServiceState::error);
    }
}

} // namespace tessaly::core
