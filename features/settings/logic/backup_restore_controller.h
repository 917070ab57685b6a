#pragma once

#include "features/security/screens/security_screen_controller.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace tessaly::features::settings {

// The settings page of the encrypted key backup: whether the server has a
// backup, whether this device is verified, and the recovery key stored here.
class BackupRestoreController : public security::SecurityScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasBackup READ hasBackup NOTIFY changed)
    Q_PROPERTY(bool deviceVerified READ deviceVerified NOTIFY changed)
    // Why the backup status could not be read; empty when it was.
    Q_PROPERTY(QString statusError READ statusError NOTIFY changed)
    Q_PROPERTY(QString storedKey READ storedKey NOTIFY changed)
    Q_PROPERTY(bool keyRevealed READ keyRevealed NOTIFY changed)

public:
    // Whether the server has a key backup; fails when it cannot tell.
    using BackupStatusReader = std::function<QCoro::Task<bool>()>;

    using SecurityScreenController::SecurityScreenController;

    // Tests make the server's answer fail; an empty reader restores the encryption core's.
    static void setBackupStatusReaderForTesting(BackupStatusReader reader);

    bool loading() const { return loading_; }
    bool hasBackup() const { return hasBackup_; }
    bool deviceVerified() const { return deviceVerified_; }
    QString statusError() const { return statusError_; }
    QString storedKey() const { return storedKey_.value_or(QString()); }
    bool keyRevealed() const { return keyRevealed_; }

    // Nothing while a refresh runs.
    Q_INVOKABLE void refreshStatus();
    Q_INVOKABLE void toggleKeyRevealed();
    Q_INVOKABLE void copyStoredKey();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> refresh();

    bool loading_ = true;
    bool refreshing_ = false;
    bool hasBackup_ = false;
    bool deviceVerified_ = false;
    QString statusError_;
    std::optional<QString> storedKey_;
    bool keyRevealed_ = false;
};

} // namespace tessaly::features::settings
