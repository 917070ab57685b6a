/*
 * Restores a user's message keys from the server with either a recovery key or a passphrase. Both
 * ways follow the same chain: fix the client, find the default storage key, unlock the secret
 * storage, adopt its secrets, check that the backup key is held, then download the room keys. The
 * order matters, since later steps use what earlier ones put in place. A failure to unlock, adopt
 * or download ends the restore with an exception, while the request for missing secrets afterwards
 * may fail without harm to the result. A RestoreTarget carries the client through the run and ends
 * it if the session moves to another one.
 */
#include "core/security/matrix_crypto_service.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_service_error.h"
#include "core/security/captured_client.h"
#include "core/security/crypto_errors.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/security/diagnostic_text.h"
#include "core/utils/debug_console.h"
#include "core/utils/with_timeout.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "platform/matrix/security_bootstrap_restore.h"
#include "platform/matrix/verification_follow_up.h"

#include <QPointer>
#include <chrono>

namespace tessaly::core {

using platform::matrix::ClientEncryption;
using platform::matrix::MatrixClient;
using platform::matrix::SecretStorageKey;
using namespace std::chrono_literals;

namespace {

// Running out of kUnlockLimit or kCachingLimit ends the restore with an error. When kOwnKeysLimit
// or kSecretRequestLimit runs out, the restore goes on.
constexpr auto kUnlockLimit = 12s;
constexpr auto kOwnKeysLimit = 8s;
constexpr auto kCachingLimit = 20s;
constexpr auto kSecretRequestLimit = 8s;

// What the user is told when the typed key did not unlock the storage: a key
// that nothing on the server can check is not called wrong.
QString unlockFailureText(std::exception_ptr failure, const QString& wrongKeyText)
{
    // Rethrowing is the way to examine the type of a stored exception. Only the unverifiable kind
    // gets its own text; other kinds leave the handler without a return and, like exceptions of
    // other types, end at wrongKeyText.
    try {
        std::rethrow_exception(failure);
    } catch (const platform::matrix::SecretStorageKeyError& error) {
        if (error.kind() == platform::matrix::SecretStorageKeyError::Kind::unverifiableKey)
            return QStringLiteral("Không kiểm tra được khóa: khóa bảo mật trên máy chủ thiếu dữ liệu đối chiếu (iv, "
                                  "mac). Vui lòng thiết lập lại bảo mật cho tài khoản.");
    } catch (...) {
    }
    return wrongKeyText;
}

// The unlocked key lands in `into`; a run that outlives its limit still fills it, unseen.
QCoro::Task<void> unlockInto(QPointer<MatrixClient> client, std::string recoveryKey,
                             std::shared_ptr<std::optional<SecretStorageKey>> into)
{
    // Works on this coroutine's own copy of the key. It stands before the first exit, so it also
    // takes effect when the client is gone or the unlock throws.
    const platform::matrix::WipeOnExit wipe(recoveryKey);
    if (!client)
        throw MatrixServiceError(QStringLiteral("Matrix client not initialized"));
    *into = co_await client->secretStorage().unlockWithRecoveryKey(recoveryKey);
}

// The key is this coroutine's own copy, so a run that goes on past its limit does not depend on
// the caller's value.
QCoro::Task<void> adoptKeysOf(QPointer<MatrixClient> client, SecretStorageKey key)
{
    if (!client)
        throw MatrixServiceError(QStringLiteral("Matrix client not initialized"));
    co_await platform::matrix::SecurityRestore(*client).adoptKeys(std::move(key));
}

// An encryption object that has gone means there is nothing to send; this is not treated as an
// error.
QCoro::Task<void> flushRequests(QPointer<ClientEncryption> encryption)
{
    if (encryption)
        co_await encryption->sendOutgoingRequests();
}

// Keys that waited for the backup go up now that it is enabled here.
QCoro::Task<void> uploadAfterUnlock(QPointer<ClientEncryption> encryption, std::shared_ptr<platform::matrix::MatrixApi> api)
{
    // Started with spawn, so nobody waits for the result and a failure has to end here as a
    // warning.
    try {
        co_await flushRequests(encryption);
        // Read after the flush, so the count in the log can include the keys just sent.
        const platform::matrix::Json version = co_await api->getBackupVersion();
        QString line = QStringLiteral("Đã đẩy khoá cục bộ lên bản sao lưu sau khi mở kho: version=");
        line += jsonFieldText(version, "version");
        line += QStringLiteral(" count=");
        line += jsonFieldText(version, "count");
        AppLogService::info(line, QStringLiteral("E2EE"));
    } catch (...) {
        AppLogService::warn(QStringLiteral("Không đẩy được khoá cục bộ lên bản sao lưu: ") + errorText(std::current_exception()),
                            QStringLiteral("E2EE"));
    }
}

} // namespace

// Ties a restore to the client it began with. Both accessors check the session again on each call,
// so fetch the reference anew after an await instead of keeping an old one; a kept reference skips
// the check.
struct MatrixCryptoService::RestoreTarget {
    CapturedClient client;

    // The session moved on (sign-out, account switch): the restore ends.
    MatrixClient& current() const
    {
        if (!client.isCurrent())
            throw MatrixServiceError(QStringLiteral("Matrix client not initialized"));
        return *client.get();
    }

    ClientEncryption& encryption() const
    {
        // Stricter than current() alone: a changed session gives MatrixServiceError, and a client
        // without encryption gives CryptoStateError.
        auto* encryption = current().encryption();
        if (!encryption)
            throw CryptoStateError(QStringLiteral("Encryption not enabled"));
        return *encryption;
    }
};

MatrixCryptoService::RestoreTarget MatrixCryptoService::restoreTarget()
{
    RestoreTarget target{CapturedClient(session_, client())};
    // Called for its check alone: a client without encryption fails here, before the first request
    // is made.
    target.encryption();
    return target;
}

// The caller supplies the text for an account without a key, and a null id and an empty one are
// treated alike. The returned id serves the log output of describeKey; the unlock calls are not
// given it.
QCoro::Task<std::string> MatrixCryptoService::defaultKeyIdOrFail(const RestoreTarget& target,
                                                                  const QString& missingMessage)
{
    const std::optional<std::string> keyId = co_await target.current().secretStorage().defaultKeyId();
    debugConsole(QStringLiteral("📦 SSSS defaultKeyId: ") + QString::fromStdString(keyId.value_or("null")));
    if (!keyId || keyId->empty()) {
        debugConsole(QStringLiteral("❌ No SSSS key found on server"));
        throw CryptoStateError(missingMessage);
    }
    co_return *keyId;
}

// Only writes to the log, yet a failing lookup throws. Both callers run it inside the try around
// the unlock, so such a failure ends the restore as a failed unlock.
QCoro::Task<void> MatrixCryptoService::describeKey(const RestoreTarget& target, std::string keyId)
{
    const auto description = co_await target.current().secretStorage().keyDescription(keyId);
    // An empty object stands in for a missing description, so hasPassphrase is then logged as
    // false and the field lookups still have an object to work on.
    const platform::matrix::Json info = description.value_or(platform::matrix::Json::object());
    debugConsole(QStringLiteral("🔑 SSSS key: id=") + QString::fromStdString(keyId)
                 + QStringLiteral(", hasPassphrase=")
                 + boolText(info.contains("passphrase")));
    debugConsole(QStringLiteral("🔑 SSSS key: algorithm=") + jsonFieldText(info, "algorithm") + QStringLiteral(", mac=")
                 + jsonFieldText(info, "mac") + QStringLiteral(", iv=") + jsonFieldText(info, "iv"));
}

// The refresh of the own keys may fail or exceed its 8 seconds without ending the restore, while a
// failure to adopt the secrets does end it.
QCoro::Task<void> MatrixCryptoService::cacheUnlockedSecrets(const RestoreTarget& target, SecretStorageKey key)
{
    try {
        std::function<QCoro::Task<void>()> refresh = [this] { return refreshOwnDeviceKeys(); };
        co_await awaitWithin(std::move(refresh), kOwnKeysLimit);
    } catch (...) {
        // The keys come again with the next sync.
    }
    try {
        // A run can go on after its limit has passed. The lambda therefore holds its own copy of
        // the key and a QPointer to the client, which a late start finds null if the client was
        // destroyed.
        std::function<QCoro::Task<void>()> adopt = [client = QPointer<MatrixClient>(target.client.get()), key] {
            return adoptKeysOf(client, key);
        };
        co_await awaitWithin(std::move(adopt), kCachingLimit);
        // Inside the same try as the adoption, so a failure here gives the same error.
        // target.current() checks the session again after the wait.
        co_await ensureOwnCrossSigningTrustState(&target.current());
        debugConsole(QStringLiteral("✅ Secrets cached successfully"));
    } catch (...) {
        AppLogService::error(QStringLiteral("Không nạp được khoá megolm vào kho bí mật (SSSS)"), errorText(std::current_exception()),
                             std::nullopt, QStringLiteral("E2EE"));
        // The cause has gone to the log; callers get this one CryptoStateError whatever it was.
        throw CryptoStateError(QStringLiteral("Đã mở được kho khoá nhưng không tải xong khoá giải mã. Vui lòng kiểm "
                                              "tra kết nối mạng và thử lại."));
    }
}

// Unlocking the storage can succeed without leaving a backup key here. Checking this before
// downloadRoomKeys gives that case its own message instead of the general download error.
void MatrixCryptoService::requireBackupKey(const RestoreTarget& target, const QString& missingMessage)
{
    if (!target.encryption().hasBackupKey())
        throw CryptoStateError(missingMessage);
}

// An empty backup does not stop the restore; the finding is logged and kept in
// lastRestoreFoundEmptyBackup_. A failed request counts as not empty.
QCoro::Task<void> MatrixCryptoService::probeEmptyBackup(const RestoreTarget& target)
{
    bool empty = false;
    try {
        const platform::matrix::Json version = co_await target.current().api()->getBackupVersion();
        const auto count = version.find("count");
        // The count must be present, be an integer and equal 0. A reply with count 0 gives true; a
        // reply with count 12, with the count as text, or without one gives false.
        empty = count != version.end() && count->is_number_integer() && count->get<long long>() == 0;
        if (empty)
            AppLogService::warn(QStringLiteral("Bản sao lưu khoá trên máy chủ RỖNG (version=")
                                    + jsonFieldText(version, "version")
                                    + QStringLiteral(", count=0). Khôi phục sẽ không lấy được tin nhắn cũ nào."),
                                QStringLiteral("E2EE"));
    } catch (...) {
        empty = false;
    }
    // Written on each outcome, so the value of an earlier run does not remain after this call.
    lastRestoreFoundEmptyBackup_ = empty;
}

// The room service's automatic key work is paused during the download and resumed after success
// and failure alike.
QCoro::Task<void> MatrixCryptoService::downloadRoomKeys(const RestoreTarget& target)
{
    // The same room service resumes that was paused, whatever registers meanwhile.
    RoomKeyWork* rooms = rooms_;
    // A flag instead of a throw inside the handler, so that the resume below is reached before the
    // error leaves. Throwing earlier would leave the room service paused.
    bool failed = false;
    try {
        if (rooms)
            co_await rooms->beginAutomaticKeyRestore();
        // The encryption object is fetched after the pause was awaited. If the session changed in
        // between, this throws and is handled like a failed download.
        co_await loadAllRoomKeys(target.encryption());
        debugConsole(QStringLiteral("✅ All room keys downloaded and stored into local database successfully!"));
    } catch (...) {
        AppLogService::error(QStringLiteral("Tải khoá phòng từ bản sao lưu thất bại"), errorText(std::current_exception()), std::nullopt,
                             QStringLiteral("E2EE"));
        failed = true;
    }
    // A room service that went meanwhile has nothing left to resume.
    if (rooms && rooms_ == rooms)
        rooms->finishAutomaticKeyRestore();
    if (failed)
        throw CryptoStateError(
            QStringLiteral("Không tải được khoá tin nhắn từ bản sao lưu. Vui lòng kiểm tra kết nối mạng và thử lại."));
}

QCoro::Task<void> MatrixCryptoService::loadAllRoomKeys(ClientEncryption& encryption)
{
    // Our library reads sessions through its store, so nothing stale stays in memory to drop first.
    const std::optional<std::string> secret = encryption.backupKeySecret();
    // The secret is base64 text and the restore takes the decoded bytes. A missing secret and one
    // that does not decode both give nullopt and end in the same exception, which downloadRoomKeys
    // logs and replaces with its own.
    std::optional<std::string> privateKey = secret ? platform::matrix::crypto::decodeBase64(*secret) : std::nullopt;
    if (!privateKey)
        throw std::runtime_error("the backup key is not held");
    co_await encryption.restoreFromBackup(std::move(*privateKey));
}

QCoro::Task<void> MatrixCryptoService::requestMissingSecrets(const RestoreTarget& target)
{
    ClientEncryption& encryption = target.encryption();
    // Through the follow-up, which takes the answers to its own requests and uses them.
    if (auto* followUp = target.current().verificationFollowUp())
        followUp->askForMissingSecrets();
    // Comes after the asking, so requests queued by then go out with this flush. Without a
    // follow-up object it still sends what is already waiting.
    co_await flushRequests(&encryption);
}

// A failure in one of the required steps is logged here and then thrown again unchanged, so the
// caller receives the error of the step that failed.
QCoro::Task<void> MatrixCryptoService::restoreKeyBackup(QString recoveryKey)
{
    std::exception_ptr failure;
    try {
        // Taken before the first await, so the whole run is tied to the client that was current at
        // the start.
        const RestoreTarget target = restoreTarget();
        debugConsole(QStringLiteral("🔑 Starting key restoration with recovery key [provided=true]"));
        const std::string keyId = co_await defaultKeyIdOrFail(
            target, QStringLiteral("No SSSS key found on server. Please setup security first."));

        debugConsole(QStringLiteral("🔓 Step 2: Opening and unlocking SSSS..."));
        // Shared rather than a plain local, because unlockInto can still write to it after the
        // limit has passed and this method has ended.
        auto unlocked = std::make_shared<std::optional<SecretStorageKey>>();
        try {
            co_await describeKey(target, keyId);
            std::function<QCoro::Task<void>()> unlock = [client = QPointer<MatrixClient>(target.client.get()), text = recoveryKey.toStdString(),
                                                         unlocked] { return unlockInto(client, text, unlocked); };
            try {
                // After 12 seconds the wait ends in an error that passes through the same handler
                // as a failed unlock.
                co_await awaitWithin(std::move(unlock), kUnlockLimit);
            } catch (const TimeoutError&) {
                throw std::runtime_error("Khóa phục hồi không khớp hoặc máy chủ phản hồi quá lâu. Vui lòng kiểm tra "
                                         "lại khóa.");
            }
            debugConsole(QStringLiteral("✅ SSSS unlocked successfully: ")
                         + QString::fromStdString((*unlocked)->keyId()));
        } catch (...) {
            debugConsole(QStringLiteral("❌ SSSS unlock failed: ") + errorText(std::current_exception()));
            debugConsole(QStringLiteral("💡 POSSIBLE CAUSES:"));
            debugConsole(QStringLiteral("   1. Recovery key was created for a DIFFERENT keyId"));
            debugConsole(QStringLiteral("   2. Identity was reset after backup, creating new SSSS keys"));
            debugConsole(QStringLiteral("   3. Key format is incorrect (should be Base58 with spaces)"));
            // The original exception is still the current one while these arguments are evaluated,
            // so unlockFailureText can examine its type.
            throw CryptoStateError(unlockFailureText(
                std::current_exception(),
                QStringLiteral("Khóa phục hồi không đúng hoặc không khớp với bản sao lưu trên máy chủ.")));
        }

        debugConsole(QStringLiteral("💾 Step 3: Caching secrets (cross-signing + megolm backup key)..."));
        // Both dereferences rely on the block above: unlockInto has either stored a key or thrown,
        // and after a throw this line is not reached.
        co_await cacheUnlockedSecrets(target, **unlocked);

        debugConsole(QStringLiteral("📥 Downloading all room keys from server Key Backup vault..."));
        // Has to follow the caching, which brings in the backup key, and precede the download,
        // which needs it.
        requireBackupKey(target, QStringLiteral("Kho khoá đã mở nhưng khoá giải mã tin nhắn chưa sẵn sàng. Vui lòng "
                                                "thử lại; nếu vẫn lỗi, bản sao lưu trên máy chủ có thể không khớp với "
                                                "khoá phục hồi này."));
        co_await probeEmptyBackup(target);
        co_await downloadRoomKeys(target);

        // Not awaited, since the result of the restore does not depend on this upload. The api
        // pointer is handed over separately, so the task can query the backup version without
        // going through the client.
        spawn(uploadAfterUnlock(&target.encryption(), target.current().api()));
        try {
            // The target is captured by copy, so the lambda does not refer to this method's local.
            // An error or the end of the 8 seconds is only logged, because the room keys are
            // already stored by now.
            std::function<QCoro::Task<void>()> request = [this, target] { return requestMissingSecrets(target); };
            co_await awaitWithin(std::move(request), kSecretRequestLimit);
        } catch (...) {
            debugConsole(QStringLiteral("⚠️ maybeRequestAll note: ") + errorText(std::current_exception()));
        }
        _triggerBackgroundDecryptionRetry();
        debugConsole(QStringLiteral("🎉 Key restoration unlocked successfully!"));
    } catch (...) {
        debugConsole(QStringLiteral("❌ Restore backup failed: ") + errorText(std::current_exception()));
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// Follows the same chain as restoreKeyBackup, but here the unlock and the request for missing
// secrets are awaited without a time limit.
QCoro::Task<void> MatrixCryptoService::restoreKeyBackupWithPassphrase(QString passphrase)
{
    std::exception_ptr failure;
    try {
        const RestoreTarget target = restoreTarget();
        debugConsole(QStringLiteral("🔐 Starting key restoration with passphrase..."));
        const std::string keyId = co_await defaultKeyIdOrFail(target, QStringLiteral("No SSSS key found on server"));

        debugConsole(QStringLiteral("🔓 Step 2: Opening and unlocking SSSS with passphrase..."));
        // A plain local is enough here, because the unlock is awaited directly and does not run on
        // after this method.
        std::optional<SecretStorageKey> unlocked;
        try {
            co_await describeKey(target, keyId);
            std::string text = passphrase.toStdString();
            // Declared after text and therefore destroyed before it, so the string still exists
            // when wipe does its work, also when the unlock throws.
            const platform::matrix::WipeOnExit wipe(text);
            unlocked = co_await target.current().secretStorage().unlockWithPassphrase(text);
            debugConsole(QStringLiteral("✅ SSSS unlocked successfully with passphrase"));
        } catch (...) {
            debugConsole(QStringLiteral("❌ SSSS unlock failed: ") + errorText(std::current_exception()));
            throw CryptoStateError(unlockFailureText(std::current_exception(),
                                                     QStringLiteral("Mật khẩu bảo mật không đúng. Vui lòng thử lại.")));
        }

        debugConsole(QStringLiteral("💾 Step 3: Caching secrets..."));
        // The optional holds a key at this point, as a failure above leaves through the handler's
        // throw.
        co_await cacheUnlockedSecrets(target, *unlocked);

        debugConsole(QStringLiteral("📥 Step 4: Downloading all room keys from server Key Backup vault..."));
        // Stands between caching and download for the same reason as in restoreKeyBackup; only the
        // message differs, naming the passphrase.
        requireBackupKey(target, QStringLiteral("Kho khoá đã mở nhưng khoá giải mã tin nhắn chưa sẵn sàng. Vui lòng "
                                                "thử lại; nếu vẫn lỗi, bản sao lưu trên máy chủ có thể không khớp với "
                                                "mật khẩu bảo mật này."));
        co_await downloadRoomKeys(target);

        debugConsole(QStringLiteral("🔄 Step 5: Requesting megolm session keys..."));
        try {
            // The room keys are already stored, so a failure here is logged and the restore still
            // counts as done.
            co_await requestMissingSecrets(target);
        } catch (...) {
            debugConsole(QStringLiteral("⚠️ maybeRequestAll warning: ") + errorText(std::current_exception()));
        }
        debugConsole(QStringLiteral("🔄 Step 6: Triggering background sync and timeline refresh..."));
        _triggerBackgroundDecryptionRetry();
        // The downloaded keys may belong to many rooms, so all timelines are refreshed, provided a
        // room service is present.
        if (rooms_)
            rooms_->refreshAllTimelines();
        debugConsole(QStringLiteral("🎉 Key restoration completed successfully via Passphrase!"));
    } catch (...) {
        debugConsole(QStringLiteral("❌ Restore backup failed (Passphrase): ") + errorText(std::current_exception()));
        // Keeps the exception so that it can be thrown again after the handler; without this the
        // caller would take a failed restore for a finished one.
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tessaly::core
