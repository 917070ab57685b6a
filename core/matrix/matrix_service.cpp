/*
 * Runs the process-wide Matrix client from creation to disposal. initialize() starts one shared
 * run that readies Olm, opens the active user's database, builds a client on it and tries to
 * restore the saved session. A restored session loads its user's settings, then starts encryption
 * and sync; otherwise the service ends up logged out. State changes go through _setState, which
 * informs the notifier, signal listeners and log. Disposing a client stops its sync first and
 * advances the session generation.
 */
#include "core/matrix/matrix_service.h"

#include "core/matrix/matrix_database_helper.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/media_cache_user.h"
#include "core/matrix/session_rooms.h"
#include "core/media/media_upload_journal.h"
#include "core/notifications/notification_settings_service.h"
#include "core/services/app_log_service.h"
#include "core/services/chat_interaction_perf_probe.h"
#include "core/services/chat_preferences_service.h"
#include "core/services/startup_trace.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/voip/call_kit_service.h"
#include "core/voip/webrtc_service.h"
#include "platform/matrix/matrix_client.h"

#include <olm/olm.h>

namespace tessaly::core {
namespace {

// The Olm library only needs to answer once per process.
void initializeOlmLibrary()
{
    // Olm writes a single byte through each pointer, so the zero start values keep the remaining
    // bytes defined. The version itself is not used; the account size below decides whether the
    // library answered.
    std::uint32_t major = 0, minor = 0, patch = 0;
    olm_get_library_version(reinterpret_cast<std::uint8_t*>(&major), reinterpret_cast<std::uint8_t*>(&minor),
                            reinterpret_cast<std::uint8_t*>(&patch));
    if (olm_account_size() == 0)
        throw std::runtime_error("Olm library unavailable");
}

} // namespace

// The enum value is the index into the names, so their order must match the enum and a new state
// needs its name here: index 3 gives "MatrixServiceState.loggedIn".
QString toText(MatrixServiceState state)
{
    static const char* const names[] = {"uninitialized", "initializing", "loggingIn", "loggedIn",
                                        "syncing",       "loggedOut",    "error"};
    return QStringLiteral("MatrixServiceState.") + QLatin1String(names[static_cast<int>(state)]);
}

// Constructor and destructor are defined here because the header only forward-declares
// MatrixClient, and destroying the unique_ptr needs the complete type.
MatrixService::MatrixService() = default;
MatrixService::~MatrixService() = default;

MatrixService& MatrixService::instance()
{
    static MatrixService* service = new MatrixService; // lives until the process ends
    return *service;
}

void MatrixService::_setState(MatrixServiceState state)
{
    // Stored before anyone is told, so a listener that asks currentState() already sees the new
    // value. Setting the same state again still emits the signal.
    state_ = state;
    stateNotifier_.set(state);
    Q_EMIT stateChanged(state);
    AppLogService::matrix(QStringLiteral("Trạng thái kết nối Matrix chuyển sang: ") + toText(state));
}

QMetaObject::Connection MatrixService::subscribeState(QObject* context, std::function<void(MatrixServiceState)> listener)
{
    // Called directly, before the connection exists, so the listener has the current state by the
    // time this returns. The connection ends when context is destroyed.
    listener(state_);
    return connect(this, &MatrixService::stateChanged, context, std::move(listener));
}

platform::matrix::MatrixClient& MatrixService::client() const
{
    if (!client_)
        throw MatrixServiceError(QStringLiteral("Matrix client not initialized"));
    return *client_;
}

bool MatrixService::isLoggedIn() const
{
    return client_ && client_->isLogged();
}

std::optional<QString> MatrixService::userId() const
{
    if (!client_ || !client_->userId())
        return std::nullopt;
    return QString::fromStdString(*client_->userId());
}

std::optional<QString> MatrixService::deviceId() const
{
    if (!client_ || !client_->deviceId())
        return std::nullopt;
    return QString::fromStdString(*client_->deviceId());
}

std::optional<QString> MatrixService::homeserverUrl() const
{
    if (!client_ || client_->homeserver().isEmpty())
        return std::nullopt;
    return client_->homeserver().toString();
}

// Callers that arrive during a run wait for that same run. A new one starts when the state is
// uninitialized or error, or no client exists; with a client in loggedOut, for instance, the
// returned task is already finished.
QCoro::Task<void> MatrixService::initialize()
{
    if (initialization_)
        return SharedCompletion::wait(initialization_);
    if (state_ == MatrixServiceState::uninitialized || state_ == MatrixServiceState::error || !client_) {
        auto completion = std::make_shared<SharedCompletion>();
        // Set before the run starts, because a QCoro task executes at once up to its first
        // suspension and a state listener may call initialize() again. The wait below uses the
        // local pointer, as the run may have reset the member by then.
        initialization_ = completion;
        spawn(runInitialization(completion));
        return SharedCompletion::wait(completion);
    }
    return []() -> QCoro::Task<void> { co_return; }();
}

QCoro::Task<void> MatrixService::runInitialization(std::shared_ptr<SharedCompletion> completion)
{
    // Kept for after the try block, since co_await is not allowed inside a catch handler and the
    // cleanup has to await. Stays null on success.
    std::exception_ptr failure;
    try {
        debugConsole(QStringLiteral("🚀 MatrixService: Starting initialization..."));
        debugConsole(QStringLiteral("⏳ Vodozemac: Initializing..."));
        // The flag is set only after success, so a later run tries Olm again when this one fails.
        if (!olmReady_) {
            try {
                initializeOlmLibrary();
                debugConsole(QStringLiteral("✅ Vodozemac: Initialized for native platform"));
                olmReady_ = true;
            } catch (const std::exception& error) {
                AppLogService::error(QStringLiteral("Vodozemac khởi tạo thất bại; E2EE không thể hoạt động."),
                                     QString::fromUtf8(error.what()), std::nullopt, QStringLiteral("E2EE"));
                throw MatrixServiceError(
                    QStringLiteral("Không thể khởi tạo mã hóa đầu cuối. Vui lòng tải lại ứng dụng."),
                    QStringLiteral("E2EE_INITIALIZATION_FAILED"), std::current_exception());
            }
        }
        _setState(MatrixServiceState::initializing);
        config_ = MatrixConfig{};
        // Looks the user up at each call, so it follows later client changes; capturing this is
        // fine because the service is never destroyed.
        const auto currentUser = [this] { return userId().value_or(QString()); };
        mediaCacheUserIdResolver().set(currentUser);

        // These loads are not awaited and use the user of the client held so far, which is nobody
        // on a first run. After a restore both are loaded again for the restored user.
        spawn(NotificationSettingsService::instance().loadSettingsForUser(userId()).then([](auto) {}));
        spawn(ChatPreferencesService::instance().loadForUser(userId()).then([](auto) {}));
        spawn([]() -> QCoro::Task<void> {
            try {
                co_await MediaUploadJournal::instance().purgeExpired();
            } catch (const std::exception&) {
                debugConsole(QStringLiteral("⚠️ [MatrixService] Không dọn được hàng đợi media quá hạn: ")
                             + errorTypeName(std::current_exception()));
            }
        }());

        // A client from an earlier run goes before the database is opened again, and a failure to
        // dispose of it does not stop the new run.
        if (client_) {
            try {
                co_await _disposeCurrentClient();
            } catch (const std::exception&) {
            }
        }

        // The database is chosen per user, so the active user must be known before a client exists
        // to ask.
        const auto activeUser = co_await MatrixSecureStore::shared().getActiveUserId();
        const QString name = dbNameForUser(activeUser);
        debugConsole(QStringLiteral("⏳ DB: Checking/Creating database (") + name + QStringLiteral(")..."));
        databaseName_ = name;
        auto database = MatrixDatabaseHelper::createDatabase(name);
        debugConsole(QStringLiteral("✅ DB: Database created successfully (") + name + QStringLiteral(")"));

        debugConsole(QStringLiteral("🔧 Client: Creating instance..."));
        client_ = createClient(std::move(database));
        // Installed before the restore, so that requests made while restoring already pass through
        // it.
        client_->setHttpClient(_sessionHttpInterceptor(*client_));
        debugConsole(QStringLiteral("✅ Client: Created and Interceptor Injected (shareKeysWith: all)"));

        debugConsole(QStringLiteral("🔄 Session: Trying to restore..."));
        const bool restored = co_await _tryRestoreSession();
        debugConsole(QStringLiteral("🔄 Session: Restore result: ") + (restored ? "true" : "false"));
        StartupTrace::mark(restored ? QStringLiteral("sessionRestored") : QStringLiteral("noSessionToRestore"));
        if (restored) {
            // Viewer, notification and chat settings are loaded before loggedIn is announced, so
            // listeners reacting to that state find them in place.
            const QString user = userId().value_or(QString());
            if (rooms_)
                co_await rooms_->loadViewer(user);
            co_await NotificationSettingsService::instance().loadSettingsForUser(user);
            co_await ChatPreferencesService::instance().loadForUser(user);
            _setState(MatrixServiceState::loggedIn);
            debugConsole(QStringLiteral("🔐 Crypto: Initializing encryption..."));
            // An encryption failure is only logged: the session stays loggedIn and sync starts
            // regardless.
            try {
                co_await startEncryption();
                StartupTrace::mark(QStringLiteral("encryptionStarted"));
                debugConsole(QStringLiteral("✅ Crypto: Initialized"));
                debugConsole(QStringLiteral("🔄 Sync: Starting (from restore)..."));
            } catch (const std::exception& error) {
                debugConsole(QStringLiteral("⚠️ Post-restore initialization failed: ") + QString::fromUtf8(error.what()));
            }
            // Not awaited, so initialize() can complete while sync is still starting.
            spawn(_startSync());
        } else {
            co_await client_->init(std::nullopt);
            debugConsole(QStringLiteral("ℹ️ Session: No session to restore. Setting state to loggedOut."));
            _setState(MatrixServiceState::loggedOut);
        }
        debugConsole(QStringLiteral("✅ Matrix service initialized (SDK 4.x)"));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("❌ Matrix service initialization failed: ") + QString::fromUtf8(error.what()));
        failure = std::current_exception();
    }
    if (failure) {
        // A client left from the failed run is disposed of, which also leaves client_ empty. The
        // error state then lets the next initialize() start over.
        if (client_) {
            try {
                co_await _disposeCurrentClient();
            } catch (const std::exception&) {
            }
        }
        _setState(MatrixServiceState::error);
    }
    // Reset before completing, so a waiter that resumes and calls initialize() again does not join
    // the finished run. The comparison leaves a newer run's completion alone.
    if (initialization_ == completion)
        initialization_.reset();
    completion->complete(failure);
}

QCoro::Task<void> MatrixService::stopSync()
{
    // Listeners are disconnected before the abort, so they get no events from a sync that is
    // winding down. The client itself is kept.
    for (const auto& connection : std::as_const(syncConnections_))
        disconnect(connection);
    syncConnections_.clear();
    if (client_)
        co_await client_->abortSync();
}

QCoro::Task<void> MatrixService::_disposeCurrentClient()
{
    // Advances even when there is no client, and before the first await: work that noted
    // generation 4 and then finds 5 can tell its session has ended.
    ++sessionGeneration_;
    ChatInteractionPerfProbe::resetForSession();
    co_await stopSync();
    if (client_) {
        // Moved out before the await, so during disposal clientOrNull() gives null and client()
        // throws instead of handing out a client that is closing.
        auto outgoing = std::move(client_);
        try {
            co_await outgoing->dispose();
        } catch (const std::exception&) {
        }
        // Work of the outgoing client may still be unwinding; let it finish first.
        outgoing.release()->deleteLater();
    }
}

QCoro::Task<void> MatrixService::_teardownVoIPSession()
{
    // Two separate try blocks, so that a failed hang-up does not keep the system's call entries
    // from being ended.
    try {
        co_await WebRTCService::instance().hangUp();
    } catch (const std::exception&) {
    }
    try {
        co_await CallKitService::instance().endAllCalls();
    } catch (const std::exception&) {
    }
}

} // namespace tessaly::core
