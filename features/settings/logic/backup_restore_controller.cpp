/*
 * Gathers three facts for the key backup page, the server's backup status, the device's
 * verification and the stored recovery key, and publishes them in one changed() signal.
 * refreshStatus() starts the refresh() coroutine in the background and does nothing while
 * refreshing_ is set. Each read catches its own failure, so a server that cannot be reached does
 * not hide the stored key. The copy action works on the key that the last completed refresh left
 * in storedKey_.
 */
#include "features/settings/logic/backup_restore_controller.h"

#include "core/security/matrix_crypto_service.h"
#include "core/services/guarded_zone.h"
#include "features/security/providers/e2ee_provider.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::settings {

using namespace Qt::StringLiterals;

namespace {

BackupRestoreController::BackupStatusReader& testBackupStatusReader()
{
    // Built on first use and shared by every controller in the process; while it is empty,
    // refresh() asks the crypto service instead.
    static BackupRestoreController::BackupStatusReader reader;
    return reader;
}

} // namespace

void BackupRestoreController::setBackupStatusReaderForTesting(BackupStatusReader reader)
{
    testBackupStatusReader() = std::move(reader);
}

void BackupRestoreController::refreshStatus()
{
    if (refreshing_)
        return;
    core::spawn(refresh());
}

QCoro::Task<void> BackupRestoreController::refresh()
{
    QPointer<BackupRestoreController> self(this);
    refreshing_ = true;
    loading_ = true;
    Q_EMIT changed();
    auto& crypto = core::MatrixCryptoService::instance();
    bool hasBackup = false;
    QString statusError;
    try {
        const BackupStatusReader& reader = testBackupStatusReader();
        if (reader)
            hasBackup = co_await reader();
        else
            hasBackup = co_await crypto.readExistingBackup();
    } catch (const std::exception&) {
        // A status that could not be read is never shown as "no backup".
        statusError = widgets::shownError(std::current_exception());
    }
    bool verified = false;
    try {
        verified = crypto.isDeviceVerified();
    } catch (const std::exception&) {
        verified = false;
    }
    std::optional<QString> storedKey;
    try {
        storedKey = co_await e2ee().getRecoveryKey();
    } catch (const std::exception&) {
        storedKey.reset();
    }
    if (!self)
        co_return;
    // Cleared before the view check, so a refresh that ends without a view does not block the next
    // one.
    refreshing_ = false;
    if (!view())
        co_return;
    // Results wait in locals until the last read is done, so the page does not show new values
    // beside old ones.
    hasBackup_ = hasBackup;
    statusError_ = statusError;
    deviceVerified_ = verified;
    storedKey_ = storedKey;
    loading_ = false;
    Q_EMIT changed();
}

void BackupRestoreController::toggleKeyRevealed()
{
    keyRevealed_ = !keyRevealed_;
    Q_EMIT changed();
}

void BackupRestoreController::copyStoredKey()
{
    if (!storedKey_ || storedKey_->isEmpty())
        return;
    copyToClipboard(*storedKey_);
    showSnackBar(u"Đã sao chép khóa phục hồi"_s, Tone::success);
}

} // namespace tessaly::features::settings
