/*
 * Runs the account security setup from the typed password to the key creation. startSetup first
 * has the account checked for existing keys; if there may be some, password and passphrase wait in
 * members until answerReplaceWarning brings the user's answer, otherwise that method is called
 * directly with true. detect and guardThenSetup check after their wait that the controller and its
 * view still exist before they touch members.
 */
#include "features/security/screens/bootstrap_cross_signing_controller.h"

#include "core/services/guarded_zone.h"
#include "features/security/providers/e2ee_provider.h"

#include <QPointer>

namespace tessaly::features::security {

using namespace Qt::StringLiterals;

void BootstrapCrossSigningController::detectLoginMethod()
{
    core::spawn(detect());
}

QCoro::Task<void> BootstrapCrossSigningController::detect()
{
    QPointer<BootstrapCrossSigningController> self(this);
    const bool sso = co_await signedInWithSso();
    if (!self || !view())
        co_return;
    sso_ = sso;
    detecting_ = false;
    Q_EMIT changed();
}

void BootstrapCrossSigningController::startSetup(const QString& password, const QString& passphrase)
{
    if (password.trimmed().isEmpty()) {
        showSnackBar(u"Please enter your Matrix password for verification"_s);
        return;
    }
    core::spawn(guardThenSetup(password, passphrase));
}

// The strings are taken by value, since references could dangle once the first co_await suspends.
QCoro::Task<void> BootstrapCrossSigningController::guardThenSetup(QString password, QString passphrase)
{
    QPointer<BootstrapCrossSigningController> self(this);
    const bool mayHaveKeys = co_await accountMayHaveExistingKeys();
    if (!self || !view())
        co_return;
    pendingPassword_ = password;
    pendingPassphrase_ = passphrase;
    if (mayHaveKeys) {
        Q_EMIT replaceWarningRequested();
        co_return;
    }
    answerReplaceWarning(true);
}

void BootstrapCrossSigningController::answerReplaceWarning(bool replace)
{
    // Both strings are taken out before any return, so no path leaves the password in the members.
    // One warning allows one answer: a second call would find them empty.
    const QString password = std::exchange(pendingPassword_, QString());
    const QString passphrase = std::exchange(pendingPassphrase_, QString());
    if (!view())
        return;
    if (!replace) {
        Q_EMIT restoreRequested();
        return;
    }
    // A blank passphrase means none; any other is used as typed.
    const std::optional<QString> anchor = passphrase.trimmed().isEmpty() ? std::nullopt : std::optional(passphrase);
    // The values are parameters, not captures: parameters are kept in the coroutine's frame, while
    // captures would die with this temporary lambda. e2ee is a reference and must outlive the
    // setup.
    core::spawn([](E2EENotifier& e2ee, QString password, std::optional<QString> anchor) -> QCoro::Task<void> {
        co_await e2ee.setupCrossSigning(password, anchor);
    }(e2ee(), password, anchor));
}

void BootstrapCrossSigningController::copyRecoveryKey(const QString& key)
{
    copyToClipboard(key);
    showSnackBar(u"Recovery key copied to clipboard"_s);
}

} // namespace tessaly::features::security
