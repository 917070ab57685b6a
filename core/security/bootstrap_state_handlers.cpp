/*
 * Answers the questions of the library's security bootstrap from a fixed script and turns its
 * outcome into a recovery key, an absent key or an exception. run() hands this handler to the
 * library, whose calls to stateChanged() and to the answers settle the result; run() reads it once
 * the library has returned or thrown. One variant keeps what the account has and refuses when
 * secret storage exists, the other replaces it all. The first settled result stands.
 */
#include "core/security/bootstrap_state_handlers.h"

#include "core/security/crypto_errors.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/security/diagnostic_text.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/uia_request.h"

namespace tessaly::core {
namespace {

using platform::matrix::BootstrapState;
using platform::matrix::NewKeyChoice;
using platform::matrix::SecretStorageKey;

// Used by both refusals of KeepExistingBootstrap that meet existing storage: the library asking to
// unlock it, and the server reporting it.
constexpr const char* kExistingSecretStorage = "Existing SSSS found. Please restore instead of creating new.";

// Old secrets are carried over by the library into the new store, or reported as bad.
const BootstrapStateHandler::Script kKeepExisting{
    "🔐 SSSS Bootstrap state: ",
    "Bootstrap SSSS thất bại: ",
    "SSSS Setup failed",
    "❌ SSSS Bootstrap Error: ",
    {false, "🔄 SSSS Bootstrap: Được hỏi có xoá SSSS — CHỌN KHÔNG XOÁ (giữ nguyên khoá cũ của người dùng)"},
    {false, "🔄 SSSS Bootstrap: tạo kho MỚI, không mở kho cũ"},
    {true, "⚠️ SSSS Bootstrap: Bad SSSS - ignoring"},
    {false, "🔄 SSSS Bootstrap: Keeping existing Cross Signing"},
    {true, "🔄 SSSS Bootstrap: Setting up Cross Signing"},
    {false, "🔄 SSSS Bootstrap: Keeping existing Backup"},
    {true, "🔄 SSSS Bootstrap: Setting up Online Key Backup"},
};

// Every wipe and set-up is answered yes; only opening the old store is declined. A null line
// prints nothing. The handler keeps a reference to its script, so a script must outlive it, as
// these namespace constants do.
const BootstrapStateHandler::Script kReplaceAll{
    "🔄 Bootstrap state: ",
    "Bootstrap cross-signing thất bại: ",
    "Bootstrap failed",
    nullptr,
    {true, "🔄 Tạo kho bí mật MỚI — xoá kho cũ để tránh lệch key"},
    {false, "🔄 Không mở kho cũ (chưa mở khoá) — đi tiếp tạo mới"},
    {true, nullptr},
    {true, "🔄 Tạo lại cross-signing theo kho bí mật mới"},
    {true, nullptr},
    {true, "🔄 Tạo lại online key backup theo kho bí mật mới"},
    {true, nullptr},
};

// Taken by value, so the coroutine owns its copy until it is awaited.
QCoro::Task<bool> answer(BootstrapStateHandler::Answer given)
{
    if (given.debugLine)
        debugConsole(QString::fromUtf8(given.debugLine));
    co_return given.yes;
}

// A cancelled auth request fails the bootstrap with the text it was cancelled with.
std::exception_ptr asBootstrapError(const std::exception_ptr& error)
{
    // Rethrowing is how the type behind an exception_ptr is found out. Anything but a cancellation
    // falls through and is returned unchanged.
    try {
        std::rethrow_exception(error);
    } catch (const platform::matrix::UiaCancelled& cancelled) {
        return std::make_exception_ptr(CryptoPlainError(QString::fromUtf8(cancelled.what())));
    } catch (...) {
    }
    return error;
}

} // namespace

void BootstrapStateHandler::stateChanged(const platform::matrix::BootstrapReport& report)
{
    // refuse() stops the library by throwing, and an error report that follows from this must not
    // be logged as a second failure.
    if (done_)
        return;
    debugConsole(QString::fromUtf8(script_.statePrefix) + QString::fromUtf8(toString(report.state)));
    // Other states are progress only: they leave the debug line above and change nothing.
    if (report.state == BootstrapState::error)
        failed(report.error);
    else if (report.state == BootstrapState::done)
        finished(report.recoveryKey);
}

void BootstrapStateHandler::failed(const std::exception_ptr& error)
{
    done_ = true;
    const QString text = error ? errorText(error) : QStringLiteral("unknown");
    // Without an error the log line ends in "unknown" and carries no details, as there is no text
    // to repeat there.
    const std::optional<QString> details = error ? std::optional<QString>(text) : std::nullopt;
    AppLogService::error(QString::fromUtf8(script_.failureLog) + text, details, std::nullopt, QStringLiteral("CRYPTO"));
    if (settled_)
        return;
    if (script_.failureDebug)
        debugConsole(QString::fromUtf8(script_.failureDebug) + text);
    settled_ = true;
    // A report without an error still has to fail run(), so the script's own text becomes a state
    // error.
    error_ = error ? asBootstrapError(error)
                   : std::make_exception_ptr(CryptoStateError(QString::fromUtf8(script_.failureWithoutError)));
}

void BootstrapStateHandler::settle(std::optional<std::string> recoveryKey)
{
    done_ = true;
    if (settled_)
        return;
    // An absent key is a success as well, so this flag, not recoveryKey_, tells that a result
    // exists.
    settled_ = true;
    recoveryKey_ = std::move(recoveryKey);
}

// The message is for the caller of run(), as a CryptoStateError; stopText goes only into the
// exception that unwinds the library.
void BootstrapStateHandler::refuse(const QString& message, const std::string& stopText)
{
    done_ = true;
    if (!settled_) {
        settled_ = true;
        error_ = std::make_exception_ptr(CryptoStateError(message));
    }
    throw platform::matrix::BootstrapStopped(stopText);
}

QCoro::Task<bool> BootstrapStateHandler::wipeSecretStorage()
{
    return answer(script_.wipeSecretStorage);
}

QCoro::Task<bool> BootstrapStateHandler::useExistingSecretStorage()
{
    return answer(script_.useExistingSecretStorage);
}

QCoro::Task<bool> BootstrapStateHandler::ignoreBadSecrets(std::vector<std::string>)
{
    // The list of names is not looked at; the scripted answer is the same for any of them.
    return answer(script_.ignoreBadSecrets);
}

QCoro::Task<bool> BootstrapStateHandler::wipeCrossSigning()
{
    return answer(script_.wipeCrossSigning);
}

QCoro::Task<bool> BootstrapStateHandler::setUpCrossSigning()
{
    return answer(script_.setUpCrossSigning);
}

QCoro::Task<bool> BootstrapStateHandler::wipeOnlineKeyBackup()
{
    return answer(script_.wipeOnlineKeyBackup);
}

QCoro::Task<bool> BootstrapStateHandler::setUpOnlineKeyBackup()
{
    return answer(script_.setUpOnlineKeyBackup);
}

QCoro::Task<std::optional<std::string>> BootstrapStateHandler::run(platform::matrix::MatrixClient& client,
                                                                   platform::matrix::UiaRequests& uia,
                                                                   platform::matrix::BootstrapJournal& journal)
{
    std::exception_ptr libraryFailure;
    try {
        platform::matrix::SecurityBootstrap bootstrap(client, uia);
        bootstrap.setJournal(journal);
        co_await bootstrap.run(*this);
    } catch (...) {
        // Held back, since it may be no more than the stop that refuse() threw, or an echo of a
        // failure already settled.
        libraryFailure = std::current_exception();
    }
    // The library's exception counts only when nothing was settled. After a refusal both exist,
    // and the caller gets the settled error, not the stop. If a key was settled and the library
    // throws later, the key is still returned.
    if (!settled_ && libraryFailure)
        std::rethrow_exception(libraryFailure);
    if (error_)
        std::rethrow_exception(error_);
    co_return recoveryKey_;
}

// The probe is stored, not called: the server is asked only when a new key is about to be made, so
// the answer is fresh at that point.
KeepExistingBootstrap::KeepExistingBootstrap(Probe serverKeyState)
    : BootstrapStateHandler(kKeepExisting)
    , serverKeyState_(std::move(serverKeyState))
{
}

QCoro::Task<std::optional<SecretStorageKey>> KeepExistingBootstrap::unlockSecretStorage(std::string)
{
    debugConsole(QStringLiteral("⚠️ SSSS Bootstrap: Ask Unlock - we don't have key here. Resetting..."));
    // Throws, so the co_return below is not reached. It is still needed: it makes this function a
    // coroutine, so the exception comes out when the task is awaited and not at the call.
    refuse(QString::fromUtf8(kExistingSecretStorage), "Aborting bootstrap - Existing SSSS found");
    co_return std::nullopt;
}

QCoro::Task<NewKeyChoice> KeepExistingBootstrap::newSecretStorageKey()
{
    // The device may not know of a key the account has: only the server's word counts.
    const ServerSecretStorageState state = co_await serverKeyState_();
    if (state == ServerSecretStorageState::present)
        refuse(QString::fromUtf8(kExistingSecretStorage), kExistingSecretStorage);
    // An unknown state is refused like a present one, because an existing key cannot be ruled out.
    // The message differs: it asks the user to check the connection and try again, not to restore.
    if (state == ServerSecretStorageState::unknown) {
        const QString message = QStringLiteral("Không xác minh được khoá bảo mật hiện có trên máy chủ. Vui lòng kiểm "
                                               "tra kết nối mạng rồi thử lại.");
        refuse(message, "The server's secret storage could not be checked");
    }
    debugConsole(QStringLiteral("🔄 SSSS Bootstrap: Creating new SSSS"));
    // No passphrase, the same choice an empty one leads to in ReplaceAllBootstrap: a random key.
    co_return NewKeyChoice{std::nullopt};
}

void KeepExistingBootstrap::finished(const std::optional<std::string>& recoveryKey)
{
    // Both outcomes are successes; without a new key, run() returns an absent value, and its
    // caller has no recovery key to show.
    debugConsole(recoveryKey ? QStringLiteral("✅ SSSS Bootstrap: Generated Recovery Key")
                             : QStringLiteral("✅ SSSS Bootstrap: Done usage existing (no new key generated)"));
    settle(recoveryKey);
}

ReplaceAllBootstrap::ReplaceAllBootstrap(QString passphrase)
    : BootstrapStateHandler(kReplaceAll)
    , passphrase_(std::move(passphrase))
{
}

// Unlike KeepExistingBootstrap, having no key to unlock with is no reason to stop here: the absent
// answer lets the bootstrap go on to a new store.
QCoro::Task<std::optional<SecretStorageKey>> ReplaceAllBootstrap::unlockSecretStorage(std::string)
{
    debugConsole(QStringLiteral("🔄 Không có khoá cũ để mở — tiếp tục tạo kho mới"));
    co_return std::nullopt;
}

QCoro::Task<NewKeyChoice> ReplaceAllBootstrap::newSecretStorageKey()
{
    NewKeyChoice choice;
    // An empty passphrase leaves the choice unset instead of passing an empty string on as a
    // passphrase.
    if (!passphrase_.isEmpty())
        choice.passphrase = passphrase_.toStdString();
    co_return choice;
}

void ReplaceAllBootstrap::finished(const std::optional<std::string>& recoveryKey)
{
    // Logs only whether a key came, not the key itself; keep it so, since the recovery key opens
    // the secret storage.
    debugConsole(QStringLiteral("✅ Recovery key captured securely [present=")
                 + boolText(recoveryKey.has_value()) + u']');
    settle(recoveryKey);
}

} // namespace tessaly::core
