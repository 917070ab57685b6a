/*
 * Keeps a record of the Olm account's counts after syncs and repairs the session when the crypto
 * store was found to have lost data. The repair goes from near to far: renew the Olm sessions,
 * fetch room keys from the backup, ask the other devices for the rest, then retry decryption. A
 * failed step is logged and the next still runs, while a changed session ends the repair.
 */
#include "core/security/matrix_crypto_service.h"

#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/matrix/olm_account_record.h"
#include "core/security/captured_client.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/spawn_task.h"
#include "platform/matrix/client_encryption.h"

namespace tessaly::core {
namespace {

const QString kTag = QStringLiteral("CRYPTO");

} // namespace

void MatrixCryptoService::keepCryptoStoreCounts(platform::matrix::MatrixClient& client)
{
    // Only one client is watched at a time. Forgetting the kept counts makes the first usable
    // record of the new client count as changed, so it is written.
    QObject::disconnect(storeCountsConnection_);
    keptStoreCounts_.reset();
    const CapturedClient captured(session_, client);
    // After each sync, so a store that loses what it got since can be told at the next start.
    storeCountsConnection_ = QObject::connect(
        &client, &platform::matrix::MatrixClient::synced, &client, [this, captured](const auto&) {
            platform::matrix::MatrixClient* current = captured.get();
            const std::optional<OlmAccountRecord> record =
                current && captured.isCurrent() ? OlmAccountRecord::of(*current) : std::nullopt;
            // Most syncs may leave the counts alone; comparing them avoids a write to the secure
            // store each time.
            if (!record || record->counts == keptStoreCounts_ || !captured.userId())
                return;
            // Noted before the write is started, so a sync that arrives during it does not write
            // the same counts again.
            keptStoreCounts_ = record->counts;
            spawn(secureStore().storeOlmAccountRecord(*record, QString::fromStdString(*captured.userId())));
        });
}

// Takes the capture by value, so it lives in the coroutine through the waits. Without a recorded
// loss or without encryption there is nothing to do.
QCoro::Task<void> MatrixCryptoService::recoverCryptoStore(CapturedClient captured)
{
    const std::optional<CryptoStoreLoss> loss = session_.cryptoStoreLoss();
    auto* encryption = captured.get() ? captured.get()->encryption() : nullptr;
    if (!loss || !encryption)
        co_return;
    AppLogService::warn(loss->message(), kTag);
    try {
        co_await encryption->renewOlmSessions();
    } catch (...) {
        AppLogService::warn(QStringLiteral("Không lập lại được phiên Olm: ") + errorText(std::current_exception()), kTag);
    }
    // Checked after the waits, so that keys are not restored into another account's session.
    if (!captured.isCurrent())
        co_return;
    try {
        const std::optional<QString> recoveryKey =
            co_await secureStore().getRecoveryKey(QString::fromStdString(captured.userId().value_or(std::string())));
        if (!captured.isCurrent())
            co_return;
        // A stored recovery key comes first. Without one, a backup key the library already holds
        // is enough to load the room keys; with neither, this step does nothing.
        if (recoveryKey && !recoveryKey->isEmpty())
            co_await restoreKeyBackup(*recoveryKey);
        else if (auto* current = captured.get()->encryption(); current && current->hasBackupKey())
            co_await loadAllRoomKeys(*current);
    } catch (...) {
        AppLogService::warn(QStringLiteral("Không lấy lại được khoá phòng từ bản sao lưu: ")
                                + errorText(std::current_exception()),
                            kTag);
    }
    if (!captured.isCurrent())
        co_return;
    // What the backup did not give back, our other devices may have.
    try {
        std::size_t asked = 0;
        // Fetched again, as the encryption object seen at the start may have been replaced during
        // the waits.
        if (auto* current = captured.get()->encryption())
            asked = co_await current->requestMissingRoomKeys();
        AppLogService::info(QStringLiteral("Đã xin lại %1 khoá phòng từ các thiết bị khác").arg(asked), kTag);
    } catch (...) {
        AppLogService::warn(QStringLiteral("Không xin được khoá phòng từ thiết bị khác: ")
                                + errorText(std::current_exception()),
                            kTag);
    }
    // Runs even when steps above failed, since any one of them may have brought keys back.
    _triggerBackgroundDecryptionRetry();
}

} // namespace tessaly::core
