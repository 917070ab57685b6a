/*
 * Brings back a saved login at start and writes logins to storage. Restoring tries several places
 * in turn until one yields credentials, converts each find to the same JSON text, and parses that
 * once. The client is then moved to the database of that account, started with the token and the
 * Olm account, and the credentials are saved again so that the newer stores are filled. Counts
 * read before the start are compared with those after it to detect a loss in the crypto store.
 * Saving reports success only for the session entry, which decides whether an old token copy may
 * be erased.
 */
#include "core/matrix/matrix_service.h"

#include "core/matrix/crypto_restore_diagnostic.h"
#include "core/matrix/matrix_database_helper.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"
#include "core/utils/secret_redactor.h"
#include "core/utils/with_timeout.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "platform/storage/preferences_store.h"

namespace tessaly::core {
namespace {

// The preferences and the secure store use the same key, so a value found in the former can be
// moved to the latter unchanged.
const QString kCredentialsKey = QStringLiteral("matrix_credentials");

// Gives every source the same JSON shape as the saved entry, so that _tryRestoreSession needs only
// one parsing path.
QString credentialsJson(const QString& userId, const QString& accessToken, const QString& deviceId,
                        const QString& homeserver, const std::optional<QString>& refreshToken)
{
    MatrixCredentials credentials({userId, accessToken, deviceId, homeserver, refreshToken, std::nullopt});
    return QString::fromStdString(credentials.toJson().dump());
}

// A missing or null field gives no value, while a field of another type throws. During a restore
// that exception is caught and the client record is passed over as a source.
std::optional<QString> recordString(const nlohmann::ordered_json& record, const char* key)
{
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::invalid_argument(std::string("client record field is not a text: ") + key);
    return QString::fromStdString(it->get<std::string>());
}

// The secure store has the session now: the token an older build kept goes.
void forgetLegacyToken(platform::matrix::MatrixStore& database)
{
    auto record = database.clientRecord();
    if (!record)
        return;
    // Only the two token fields are erased; the record is then stored back with its other fields,
    // such as the device id, intact.
    record->erase("token");
    record->erase("refresh_token");
    database.storeClientRecord(*record);
}

QUrl normalisedHomeserver(const QString& homeserver)
{
    QString text = homeserver.trimmed();
    if (!text.startsWith(QStringLiteral("http://")) && !text.startsWith(QStringLiteral("https://")))
        text = QStringLiteral("https://") + text;
    return QUrl(text);
}

} // namespace

// Compares the counts kept from the last save with those of the running client. A loss can be told
// only when both sides have counts; otherwise an earlier loss is cleared. Call it after the client
// has started, or the current counts do not describe the opened store.
void MatrixService::noteCryptoStoreLoss(const std::optional<OlmAccountRecord>& kept)
{
    const std::optional<OlmAccountRecord> now = client_ ? OlmAccountRecord::of(*client_) : std::nullopt;
    const bool known = kept && kept->counts && now && now->counts;
    // The encryption services recover it; the home screen tells the user.
    setCryptoStoreLoss(known ? CryptoStoreLoss::between(*kept->counts, *now->counts) : std::nullopt);
}

void MatrixService::setCryptoStoreLoss(std::optional<CryptoStoreLoss> loss)
{
    // An unchanged value sends no signal, so listeners are not told twice of the same loss.
    if (loss == cryptoStoreLoss_)
        return;
    cryptoStoreLoss_ = std::move(loss);
    Q_EMIT cryptoStoreLossChanged();
}

// Returns true once the client runs on the restored session, and false when nothing usable was
// found or a step threw. A non-empty preferredUserId limits the search to the account list: the
// single saved entry, the separate keys and the old client record are skipped, because they may
// belong to someone else.
QCoro::Task<bool> MatrixService::_tryRestoreSession(std::optional<QString> preferredUserId)
{
    const bool preferred = preferredUserId && !preferredUserId->isEmpty();
    auto& store = MatrixSecureStore::shared();
    try {
        debugConsole(QStringLiteral("🔐 Storage: Reading matrix_credentials for session restoration..."));
        std::optional<QString> candidate;
        if (preferred) {
            // Each source has its own handler, so an unreadable one leaves the candidate empty and
            // the search goes on to the next.
            try {
                const auto accountsRead = co_await MatrixSecureStore::shared().getAccounts();
                for (const auto& account : accountsRead) {
                    if (account.userId() != *preferredUserId)
                        continue;
                    candidate = credentialsJson(account.userId(), account.accessToken(), account.deviceId(),
                                                account.homeserver(), account.refreshToken());
                    AppLogService::matrix(QStringLiteral("Đã tìm thấy thông tin tài khoản ") + *preferredUserId
                                          + QStringLiteral(" trong Vault trên ") + redactUrl(account.homeserver()));
                    break;
                }
            } catch (const std::exception& error) {
                AppLogService::warn(QStringLiteral("Lỗi đọc tài khoản ") + *preferredUserId
                                    + QStringLiteral(" từ Vault: ") + QString::fromUtf8(error.what()));
            }
        } else {
            try {
                candidate = co_await store.readUnprefixed(kCredentialsKey);
            } catch (const std::exception&) {
                debugConsole(QStringLiteral("⚠️ SecureStorage read error: ") + errorTypeName(std::current_exception()));
            }
            if (!candidate || candidate->isEmpty()) {
                auto& prefs = platform::PreferencesStore::instance();
                prefs.sync();
                candidate = prefs.getString(kCredentialsKey);
                if (candidate && !candidate->isEmpty()) {
                    try {
                        // The write comes before the removal: if the secure store throws, the
                        // preferences still hold their copy, and the candidate already read is
                        // used for this start anyway.
                        co_await store.writeUnprefixed(kCredentialsKey, *candidate);
                        prefs.remove(kCredentialsKey);
                        debugConsole(QStringLiteral("✅ Migrated matrix_credentials from preferences into the secure store"));
                    } catch (const std::exception&) {
                    }
                }
            }
        }
        if (!candidate || candidate->isEmpty()) {
            try {
                const auto accounts = co_await store.getAccounts();
                if (!accounts.isEmpty()) {
                    std::optional<QString> wanted = preferredUserId;
                    if (!wanted)
                        wanted = co_await store.getActiveUserId();
                    std::optional<MatrixAccountSession> entry;
                    // A wanted id that is not in the list leaves entry empty rather than falling
                    // back to another account. The first account is taken only when no id is
                    // wanted.
                    if (wanted && !wanted->isEmpty()) {
                        for (const auto& account : accounts) {
                            if (account.userId() == *wanted) {
                                entry = account;
                                break;
                            }
                        }
                    } else {
                        entry = accounts.first();
                    }
                    if (entry)
                        candidate = credentialsJson(entry->userId(), entry->accessToken(), entry->deviceId(),
                                                    entry->homeserver(), entry->refreshToken());
                }
            } catch (const std::exception&) {
            }
        }
        if ((!candidate || candidate->isEmpty()) && !preferred) {
            try {
                const auto token = co_await store.getAccessToken();
                const auto user = co_await store.getUserId();
                const auto device = co_await store.getDeviceId();
                const auto homeserver = co_await store.getHomeserver();
                const auto refresh = co_await store.getRefreshToken();
                // A token and a user id are the least a session needs. A missing device id becomes
                // an empty string, and a missing homeserver becomes the default one.
                if (token && !token->isEmpty() && user && !user->isEmpty())
                    candidate = credentialsJson(*user, *token, device.value_or(QString()),
                                                homeserver.value_or(defaultHomeserverUrl()), refresh);
            } catch (const std::exception&) {
            }
        }
        // The database whose client record, from an older build, held the token.
        std::optional<QString> legacyDatabase;
        if ((!candidate || candidate->isEmpty()) && !preferred && client_) {
            try {
                if (const auto record = client_->database().clientRecord()) {
                    const auto token = recordString(*record, "token");
                    const auto user = recordString(*record, "user_id");
                    if (token && !token->isEmpty() && user && !user->isEmpty()) {
                        candidate = credentialsJson(*user, *token, recordString(*record, "device_id").value_or(QString()),
                                                    recordString(*record, "homeserver_url").value_or(defaultHomeserverUrl()),
                                                    recordString(*record, "refresh_token"));
                        // Remembered now because the client may be prepared again below on another
                        // database, after which databaseName_ no longer names the one holding the
                        // old token.
                        legacyDatabase = databaseName_;
                    }
                }
            } catch (const std::exception&) {
            }
        }
        if (!candidate || candidate->isEmpty()) {
            AppLogService::info(QStringLiteral("Storage: Không tìm thấy phiên đăng nhập cũ."), QStringLiteral("SESSION"));
            co_return false;
        }
        // Malformed text throws here and ends in the outer handler, so a damaged entry makes the
        // restore return false.
        const auto json = nlohmann::ordered_json::parse(candidate->toStdString());
        if (!json.is_object())
            throw std::invalid_argument("saved credentials are not a JSON object");
        const MatrixCredentials credentials = MatrixCredentials::fromJson(json);
        if (credentials.userId().isEmpty() || credentials.accessToken().isEmpty()) {
            AppLogService::warn(QStringLiteral("Storage: Thông tin phiên không đầy đủ (thiếu userId hoặc token)."),
                                QStringLiteral("SESSION"));
            co_return false;
        }
        AppLogService::matrix(QStringLiteral("Khôi phục phiên đăng nhập cho user: ") + credentials.userId()
                              + QStringLiteral(" trên ") + redactUrl(credentials.homeserver()));
        const QString name = dbNameForUser(credentials.userId(), credentials.homeserver());
        // The client is kept if it is already open on the database of this user and homeserver.
        // Otherwise it is prepared again, so that two accounts do not share one store.
        if (!client_ || databaseName_ != name) {
            debugConsole(QStringLiteral("🔧 Re-preparing client on isolated DB (") + name + QStringLiteral(")..."));
            co_await _prepareClientForNewSession(credentials.homeserver(), std::nullopt, credentials.userId());
        }
        const QUrl homeserver = normalisedHomeserver(credentials.homeserver());
        client_->setHomeserver(homeserver);
        const QString userId = credentials.userId();
        // Read before the client runs: the counts say what the crypto store held.
        std::optional<OlmAccountRecord> kept;
        // An unreadable record is not fatal: kept stays empty, so the later comparison reports no
        // loss and the stored pickle is not offered as a source.
        try {
            kept = co_await store.getOlmAccountRecord(userId);
        } catch (const std::exception&) {
            debugConsole(QStringLiteral("⚠️ Stored Olm account unreadable: ") + errorTypeName(std::current_exception()));
        }
        // Captures its own copy of kept, since the original is still needed for
        // noteCryptoStoreLoss after the callback has been moved away.
        CryptoRestoreDiagnostic::Fallback storedAccount = [kept]() -> QCoro::Task<std::optional<QString>> {
            co_return kept ? std::optional<QString>(kept->pickle) : std::nullopt;
        };
        const auto olmAccount =
            co_await CryptoRestoreDiagnostic::selectAccount(client_->database().clientRecord(), std::move(storedAccount));
        AppLogService::matrix(QStringLiteral("Khởi tạo client với token (Olm Account: ")
                              + (olmAccount ? "true" : "false") + QStringLiteral(")..."));
        platform::matrix::ClientSession session{credentials.accessToken().toStdString(),
                                                credentials.userId().toStdString(),
                                                credentials.deviceId().toStdString(),
                                                MatrixConfig::deviceDisplayName.toStdString(),
                                                homeserver,
                                                std::nullopt,
                                                std::nullopt};
        // The optional fields are set only when a value exists, so the client can tell an absent
        // refresh token or Olm account from an empty one.
        if (credentials.refreshToken())
            session.refreshToken = credentials.refreshToken()->toStdString();
        if (olmAccount)
            session.olmAccount = olmAccount->toStdString();
        auto* client = client_.get();
        std::exception_ptr initFailure;
        try {
            // The client is captured as a plain pointer and the session by value, so the callable
            // does not depend on the local session object. The start as a whole is given 20
            // seconds.
            std::function<QCoro::Task<void>()> start = [client, session]() { return client->init(session); };
            co_await awaitWithin(std::move(start), std::chrono::seconds(20));
        } catch (const std::exception& error) {
            AppLogService::warn(QStringLiteral("Client.init cảnh báo: ") + QString::fromUtf8(error.what()),
                                QStringLiteral("MATRIX"));
            initFailure = std::current_exception();
        }
        // A failed start is fatal only if the client is not logged in. If init throws or runs out
        // of time after the login took hold, the restore goes on with that client. The pointer is
        // tested again because other code may have run during the wait.
        if (initFailure && !(client_ && client_->isLogged()))
            std::rethrow_exception(initFailure);
        noteCryptoStoreLoss(kept);
        // Restoring a preferred account does not make it the active one; an ordinary start does
        // record the restored user as active.
        const bool saved = co_await _saveCredentials(credentials, !preferred);
        // The old record keeps the only copy until the secure store holds one.
        if (saved && legacyDatabase) {
            try {
                // When the client has moved to another database, the old one is opened by name
                // just for this edit. For example, a token found in database A for a user whose
                // own database is B is erased from A, while the client stays on B.
                if (databaseName_ == legacyDatabase)
                    forgetLegacyToken(client_->database());
                else
                    forgetLegacyToken(*MatrixDatabaseHelper::createDatabase(*legacyDatabase));
            } catch (const std::exception&) {
                debugConsole(QStringLiteral("⚠️ Legacy client record kept its token: ")
                             + errorTypeName(std::current_exception()));
            }
        }
        AppLogService::matrix(QStringLiteral("✅ Khôi phục phiên thành công cho ") + credentials.userId());
        co_return true;
    } catch (const std::exception&) {
        // Only the type: a parser's message quotes the saved record it read, token and all.
        AppLogService::error(QStringLiteral("Khôi phục phiên thất bại"), errorTypeName(std::current_exception()),
                             std::nullopt, QStringLiteral("MATRIX"));
    }
    co_return false;
}

// Writes the credentials in three separate steps: the single JSON entry, the session with its Olm
// account, and the account list. A failure in one is logged and does not stop the next. The result
// speaks only for the session entry, so true does not promise that the other two were written.
QCoro::Task<bool> MatrixService::_saveCredentials(MatrixCredentials credentials, bool makeActive)
{
    if (credentials.userId().isEmpty() || credentials.accessToken().isEmpty())
        co_return false;
    auto& store = MatrixSecureStore::shared();
    bool sessionSaved = false;
    try {
        debugConsole(QStringLiteral("🔐 Storage: Saving credentials for ") + credentials.userId() + QStringLiteral("..."));
        // The length shows that a token is there without putting it in the log.
        debugConsole(QStringLiteral("🔐 Storage: Access Token length: ")
                     + QString::number(credentials.accessToken().size()));
        try {
            co_await store.writeUnprefixed(kCredentialsKey, QString::fromStdString(credentials.toJson().dump()));
            // Reached only if the secure write succeeded, so the older copy is not dropped before
            // its replacement exists.
            platform::PreferencesStore::instance().remove(kCredentialsKey);
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ SecureStorage write error: ") + QString::fromUtf8(error.what()));
        }
        try {
            co_await store.storeSession(credentials);
            // Set before the Olm part on purpose: an exception there is caught below, but the
            // session has already been stored and the result stays true.
            sessionSaved = true;
            std::optional<QString> olm;
            if (client_) {
                // The account in the client record is taken first, and the pickle of the running
                // client only when the record has none.
                if (const auto record = client_->database().clientRecord()) {
                    if (const auto it = record->find("olm_account"); it != record->end() && it->is_string())
                        olm = QString::fromStdString(it->get<std::string>());
                }
                if (!olm && client_->pickledOlmAccount())
                    olm = QString::fromStdString(*client_->pickledOlmAccount());
            }
            // With the live store's counts, so the next start can tell what it lost.
            const std::optional<OlmAccountRecord> live = client_ ? OlmAccountRecord::of(*client_) : std::nullopt;
            // A live record is preferred because it carries counts for noteCryptoStoreLoss at the
            // next start. A bare pickle still preserves the account, but without counts no loss
            // can be worked out from it.
            if (live)
                co_await store.storeOlmAccountRecord(*live, credentials.userId());
            else if (olm && !olm->isEmpty())
                co_await store.storeOlmAccount(*olm, credentials.userId());
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ MatrixSecureStore session error: ") + QString::fromUtf8(error.what()));
        }
        try {
            const MatrixAccountSession account({credentials.userId(), credentials.homeserver(),
                                                credentials.accessToken(), credentials.deviceId(),
                                                MatrixAccountSession::localpart(credentials.userId()), std::nullopt,
                                                credentials.refreshToken(), QDateTime::currentDateTime()});
            co_await store.saveAccount(account);
            // Runs after saveAccount and is skipped if that throws, so the active id is not
            // pointed at an account that this call failed to store.
            if (makeActive)
                co_await store.setActiveUserId(credentials.userId());
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ Error saving to account vault: ") + QString::fromUtf8(error.what()));
        }
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("❌ Storage: Failed to save credentials: ") + QString::fromUtf8(error.what()));
    }
    co_return sessionSaved;
}

} // namespace tessaly::core
