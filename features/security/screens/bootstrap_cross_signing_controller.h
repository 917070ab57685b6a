#pragma once

#include "features/security/screens/security_screen_controller.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::security {

// The one-step account security setup: cross-signing, secret storage and
// key backup, authorised with the account password. Accounts of single
// sign-on have no such password and only get a notice.
class BootstrapCrossSigningController : public SecurityScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool detectingLoginMethod READ detectingLoginMethod NOTIFY changed)
    Q_PROPERTY(bool ssoAccount READ ssoAccount NOTIFY changed)

public:
    using SecurityScreenController::SecurityScreenController;

    bool detectingLoginMethod() const { return detecting_; }
    bool ssoAccount() const { return sso_; }

    Q_INVOKABLE void detectLoginMethod();
    // The password is sent as typed; only a blank one is refused.
    Q_INVOKABLE void startSetup(const QString& password, const QString& passphrase);
    // The answer of the existing-keys warning: true replaces the keys.
    Q_INVOKABLE void answerReplaceWarning(bool replace);
    Q_INVOKABLE void copyRecoveryKey(const QString& key);

Q_SIGNALS:
    void changed();
    // The account may already hold keys: the view asks before replacing them.
    void replaceWarningRequested();
    // The user chose the old keys: the view goes to the restore screen.
    void restoreRequested();

private:
    QCoro::Task<void> detect();
    QCoro::Task<void> guardThenSetup(QString password, QString passphrase);

    bool detecting_ = true;
    bool sso_ = false;
    QString pendingPassword_;
    QString pendingPassphrase_;
};

} // namespace tessaly::features::security
