/*
 * Sets up the account's secret storage, cross-signing and key backup, and finishes a set-up that
 * was interrupted. Both bootstraps sync keys first, run a handler that gets a KeySetupJournal,
 * then store the recovery key and refresh the account's own keys. bootstrapSecretStorage resumes a
 * kept record before making anything new, while bootstrapCrossSigning starts over. Storing the key
 * internally leaves the record in place; only storeRecoveryKey, called with that same key, treats
 * it as saved by the user and removes the record.
 */
#include "core/security/matrix_crypto_service.h"

#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/security/bootstrap_state_handlers.h"
#include "core/security/captured_client.h"
#include "core/security/bootstrap_uia.h"
#include "core/security/crypto_errors.h"
#include "core/security/key_setup_journal.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/security/diagnostic_text.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/security_bootstrap.h"

#include <QScopeGuard>
#include <cstdint>
#include <limits>

namespace tessaly::core {
namespace {

using platform::matrix::MatrixClient;

// Folds an empty id into none, so callers have a single case to test for a missing user.
std::optional<QString> nonEmpty(const std::optional<QString>& userId)
{
    if (!userId || userId->isEmpty())
        return std::nullopt;
    return userId;
}

// Room keys the enabled backup does not hold yet.
std::size_t roomKeysAwaitingBackup(platform::matrix::ClientEncryption& encryption)
{
    // No version means no backup is enabled, so nothing counts as waiting.
    const std::optional<std::string> version = encryption.machine().backupVersion();
    if (!version)
        return 0;
    // The largest limit that also fits a signed 64-bit integer; the maximum of a 64-bit size_t
    // would become -1 there.
    constexpr auto all = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
    return encryption.cryptoStore().inboundGroupSessionsToBackUp(*version, all).size();
}

// The recovery key a kept set-up record names; empty for a damaged one.
QString recoveryKeyOf(const platform::matrix::Json& record)
{
    // Only the invalid_argument of a damaged record is turned into an empty text; other exceptions
    // pass through.
    try {
        return QString::fromStdString(platform::matrix::UnfinishedBootstrap::from(record).key.recoveryKey());
    } catch (const std::invalid_argument&) {
        return {};
    }
}

// Rethrows the stored exception itself, so callers can still tell its type after the line is
// logged.
[[noreturn]] void rethrowAfterDebugLine(const QString& prefix, const std::exception_ptr& failure)
{
    debugConsole(prefix + errorText(failure));
    std::rethrow_exception(failure);
}

} // namespace

// Call this again after each co_await instead of keeping the reference: it throws once the session
// has moved on, which stops a bootstrap from working on another account.
MatrixClient& MatrixCryptoService::bootstrapClient(const CapturedClient& client) const
{
    if (!client.isCurrent())
        throw MatrixServiceError(QStringLiteral("Matrix client not initialized"));
    return *client.get();
}

QCoro::Task<void> MatrixCryptoService::preflightKeySync(QString warningPrefix)
{
    // The client is looked up inside the try, so even a missing client gives only a warning here
    // and the bootstrap's own checks decide whether to go on.
    try {
        if (auto* encryption = client().encryption())
            co_await encryption->sendOutgoingRequests();
        co_await refreshOwnDeviceKeys();
    } catch (const std::exception& error) {
        debugConsole(warningPrefix + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> MatrixCryptoService::refreshOwnKeysAfterBootstrap(CapturedClient client)
{
    try {
        co_await refreshOwnDeviceKeys();
    } catch (const std::exception&) {
        // The keys are stored; the next refresh catches up.
    }
    // Runs after a failed refresh too, working from the keys already held on this device, but not
    // once the session has changed during the await.
    if (client.isCurrent())
        co_await ensureOwnCrossSigningTrustState(client.get());
}

QCoro::Task<QString> MatrixCryptoService::bootstrapSecretStorage(std::optional<QString> accountPassword)
{
    std::exception_ptr failure;
    QString recoveryKey;
    try {
        auto& client = this->client();
        if (!client.encryption())
            throw CryptoStateError(QStringLiteral("Encryption not enabled"));
        const CapturedClient target(session_, client);
        // Read once before the awaits, so the recovery key is stored under the user who began the
        // set-up even if the session changes meanwhile.
        const std::optional<QString> userId = nonEmpty(session_.userId());
        // Our own stream: the password answers only this bootstrap's requests.
        platform::matrix::UiaRequests uia;
        // Must stay in scope until the handler has run, or nothing answers the server's
        // authentication requests with the password. It is declared after uia and so is destroyed
        // before it.
        const auto subscription = BootstrapUia::listen(uia, target.get(), std::move(accountPassword));
        co_await preflightKeySync(QStringLiteral("⚠️ bootstrapSecretStorage pre-flight key sync warning: "));
        // An interrupted set-up is completed and its key returned; making new storage on top would
        // leave the user with a second recovery key.
        if (std::optional<QString> unfinished = co_await finishUnfinishedKeySetup()) {
            co_return *unfinished;
        }
        KeepExistingBootstrap handler([this] { return serverSecretStorageDefaultKeyState(); });
        KeySetupJournal journal(userId.value_or(QString()));
        // The client is checked anew here, because the sync and the resume above were awaited.
        const std::optional<std::string> made = co_await handler.run(bootstrapClient(target), uia, journal);
        // No new key means the handler made no new storage. The record is then dropped, and the
        // key can only come from what this device stored earlier; without that copy the call
        // fails.
        if (!made) {
            co_await journal.remove();
            const std::optional<QString> stored = co_await secureStore().getRecoveryKey(userId);
            if (!stored)
                throw CryptoStateError(QStringLiteral("Setup complete but Recovery Key not returned (already setup?)"));
            recoveryKey = *stored;
        } else {
            recoveryKey = QString::fromStdString(*made);
            // The journal record is kept on purpose: until the user confirms the key through
            // storeRecoveryKey, finishUnfinishedKeySetup can still find it.
            co_await storeRecoveryKeyFor(recoveryKey, userId);
            co_await refreshOwnKeysAfterBootstrap(target);
            debugConsole(QStringLiteral("✅ SSSS bootstrapped successfully"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        rethrowAfterDebugLine(QStringLiteral("❌ SSSS bootstrap failed: "), failure);
    co_return recoveryKey;
}

QCoro::Task<std::optional<QString>> MatrixCryptoService::bootstrapCrossSigning(QString passphrase,
                                                                               std::optional<QString> accountPassword)
{
    std::exception_ptr failure;
    std::optional<QString> recoveryKey;
    try {
        auto& client = this->client();
        if (!client.isLogged()) {
            debugConsole(QStringLiteral("❌ bootstrapCrossSigning: Client not logged in"));
            throw MatrixServiceError(QStringLiteral("Matrix client not logged in"));
        }
        const std::optional<QString> userId = nonEmpty(session_.userId());
        debugConsole(QStringLiteral("✅ bootstrapCrossSigning: Client logged in as ") + userId.value_or(QString()));
        const CapturedClient target(session_, client);
        platform::matrix::UiaRequests uia;
        const auto subscription = BootstrapUia::listen(uia, target.get(), std::move(accountPassword));
        if (!client.encryption()) {
            debugConsole(QStringLiteral("⚠️ Encryption not enabled, attempting to initialize..."));
            // A failure to initialize is rethrown and ends the bootstrap through the handler
            // below.
            co_await initializeEncryption();
            // Checks the session as well as the encryption, since initializing was awaited.
            if (!bootstrapClient(target).encryption())
                throw CryptoStateError(QStringLiteral("Encryption could not be enabled"));
        }
        co_await preflightKeySync(QStringLiteral("⚠️ bootstrapCrossSigning pre-flight key sync warning: "));
        // Replaces an unfinished set-up too: its record gives way to this one's.
        ReplaceAllBootstrap handler(std::move(passphrase));
        KeySetupJournal journal(userId.value_or(QString()));
        const std::optional<std::string> made = co_await handler.run(bootstrapClient(target), uia, journal);
        // Ending without a new key is no failure here: the record goes and the caller receives
        // nothing, whereas bootstrapSecretStorage looks for a stored key.
        if (made) {
            recoveryKey = QString::fromStdString(*made);
            co_await storeRecoveryKeyFor(*recoveryKey, userId);
        } else {
            co_await journal.remove();
        }
        co_await refreshOwnKeysAfterBootstrap(target);
        debugConsole(QStringLiteral("✅ Cross-signing bootstrapped"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        rethrowAfterDebugLine(QStringLiteral("❌ Cross-signing bootstrap failed: "), failure);
    co_return recoveryKey;
}

QCoro::Task<void> MatrixCryptoService::setupKeyBackup()
{
    std::exception_ptr failure;
    try {
        auto& client = this->client();
        if (!client.encryption())
            co_return;
        // The question to secret storage below is awaited and the client may go away meanwhile;
        // this pointer then turns null and is tested before use.
        const QPointer<platform::matrix::ClientEncryption> encryption(client.encryption());
        // Shared ownership keeps the API object usable for the last query even if the client is
        // gone by then.
        const std::shared_ptr<platform::matrix::MatrixApi> api = client.api();
        const std::string secret = platform::matrix::kBackupKeySecretName;
        const bool hasBackupKey = co_await client.secretStorage().hasSecret(secret);
        if (!hasBackupKey) {
            AppLogService::warn(QStringLiteral("Key backup chưa được bật trên tài khoản — bỏ qua bước tải khoá lên. Cần "
                                               "chạy bootstrap SSSS trước."),
                                QStringLiteral("E2EE"));
            // Ends normally, so a caller cannot tell this case from a finished upload except by
            // the log.
            co_return;
        }
        if (!encryption)
            throw MatrixServiceError(QStringLiteral("Matrix client not initialized"));
        // Counted before sending. With 12 keys waiting, both log lines say 12, whatever the server
        // accepted; the count field read afterwards is the server's own figure.
        const QString pending = QString::number(roomKeysAwaitingBackup(*encryption));
        debugConsole(QStringLiteral("🔄 Uploading room keys to online key backup (") + pending
                     + QStringLiteral(" pending)..."));
        co_await encryption->sendOutgoingRequests();
        const platform::matrix::Json version = co_await api->getBackupVersion();
        QString line = QStringLiteral("Key backup sau khi tải lên: version=");
        line += jsonFieldText(version, "version");
        line += QStringLiteral(" count=");
        line += jsonFieldText(version, "count");
        line += QStringLiteral(" (đã gửi ");
        line += pending;
        line += QStringLiteral(" phiên)");
        AppLogService::info(line, QStringLiteral("E2EE"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AppLogService::error(QStringLiteral("Thiết lập key backup thất bại"), errorText(failure), std::nullopt,
                             QStringLiteral("E2EE"));
        std::rethrow_exception(failure);
    }
}

bool MatrixCryptoService::hasSecretStorage() const
{
    auto* client = session_.clientOrNull();
    // A session without a client answers false here, where client() would throw.
    return client && client->secretStorage().hasSecretStorage();
}

QCoro::Task<void> MatrixCryptoService::storeRecoveryKey(QString recoveryKey)
{
    const std::optional<QString> userId = nonEmpty(session_.userId());
    // Stored before the record is touched: if storing fails, the exception leaves the record and
    // its key in place.
    co_await storeRecoveryKeyFor(recoveryKey, userId);
    // The user saved the key of the set-up: nothing is left to show again.
    if (!userId)
        co_return;
    KeySetupJournal journal(*userId);
    const std::optional<platform::matrix::Json> record = co_await journal.read();
    // A record naming key A stays when the user stores key B, so A can still be shown. A damaged
    // record yields an empty text and does not match a real key.
    if (record && recoveryKeyOf(*record) == recoveryKey)
        co_await journal.remove();
}

QCoro::Task<std::optional<QString>> MatrixCryptoService::finishUnfinishedKeySetup()
{
    const std::optional<QString> userId = nonEmpty(session_.userId());
    auto* client = session_.clientOrNull();
    if (!userId || !client || !client->encryption())
        co_return std::nullopt;
    const CapturedClient target(session_, *client);
    KeySetupJournal journal(*userId);
    const std::optional<platform::matrix::Json> record = co_await journal.read();
    if (!record)
        co_return std::nullopt;
    // Test and set have no co_await between them, so two callers cannot both pass. The second one
    // gets an error instead of waiting.
    if (finishingKeySetup_)
        throw CryptoStateError(QStringLiteral("Đang hoàn tất thiết lập khoá bảo mật, vui lòng thử lại sau giây lát."));
    finishingKeySetup_ = true;
    // Resets the flag on every way out, exceptions included; otherwise one failure would block
    // later attempts.
    const auto done = qScopeGuard([this] { finishingKeySetup_ = false; });
    // Keeps its default, without a recovery key, when the record is damaged, which leads to the
    // removal below.
    platform::matrix::FinishedBootstrap finished;
    try {
        platform::matrix::SecurityBootstrap bootstrap(bootstrapClient(target));
        // Exceptions other than invalid_argument, such as one for an unreachable server, leave
        // this method with the record still kept, so a later call can try again.
        finished = co_await bootstrap.finish(*record);
    } catch (const std::invalid_argument& error) {
        AppLogService::warn(QStringLiteral("Bản ghi thiết lập khoá bảo mật bị hỏng, bỏ qua: ") + errorText(error),
                            QStringLiteral("E2EE"));
    }
    // Covers both a damaged record and a set-up that changed nothing: neither has a key to show,
    // and keeping the record would repeat this on each call.
    if (!finished.recoveryKey) {
        co_await journal.remove();
        co_return std::nullopt;
    }
    debugConsole(QStringLiteral("✅ Thiết lập khoá bảo mật dang dở đã hoàn tất"));
    const QString recoveryKey = QString::fromStdString(*finished.recoveryKey);
    // The record is not removed here, so the key is offered again on the next call until the user
    // has saved it.
    co_await storeRecoveryKeyFor(recoveryKey, userId);
    co_await refreshOwnKeysAfterBootstrap(target);
    co_return recoveryKey;
}

QCoro::Task<void> MatrixCryptoService::storeRecoveryKeyFor(QString recoveryKey, std::optional<QString> userId)
{
    co_await secureStore().storeRecoveryKey(std::move(recoveryKey), userId);
    // The word default appears only in the log; the store itself receives no user id.
    debugConsole(QStringLiteral("✅ Recovery key stored for user: ") + userId.value_or(QStringLiteral("default")));
}

QCoro::Task<std::optional<QString>> MatrixCryptoService::getRecoveryKey()
{
    // Not a coroutine itself: it hands on the store's task, so the store's result or failure
    // reaches the caller unchanged.
    return secureStore().getRecoveryKey(nonEmpty(session_.userId()));
}

} // namespace tessaly::core
