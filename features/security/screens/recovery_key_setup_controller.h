#pragma once

#include "features/security/screens/security_screen_controller.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::security {

// Creates the account's secret storage, cross-signing keys and key backup,
// shows the new recovery key and stores it once the user saved it. Existing
// keys on the server are replaced only after the user confirmed it.
class RecoveryKeySetupController : public SecurityScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString generatedKey READ generatedKey NOTIFY changed)
    Q_PROPERTY(bool generating READ generating NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool savedConfirmed READ savedConfirmed WRITE setSavedConfirmed NOTIFY changed)
    // Either retry button may ask for the account password.
    Q_PROPERTY(bool passwordRetryShown READ passwordRetryShown NOTIFY changed)
    Q_PROPERTY(QString inlineHint READ inlineHint NOTIFY changed)

public:
    using SecurityScreenController::SecurityScreenController;

    QString generatedKey() const { return generatedKey_.value_or(QString()); }
    bool generating() const { return generating_; }
    bool saving() const { return saving_; }
    bool savedConfirmed() const { return savedConfirmed_; }
    void setSavedConfirmed(bool confirmed);
    bool passwordRetryShown() const { return forceReset_ || passwordRetryOffered_; }
    QString inlineHint() const { return inlineHint_.value_or(QString()); }

    // After the first frame: asks the guard, then generates or asks first.
    Q_INVOKABLE void start();
    Q_INVOKABLE void retryGeneration();
    Q_INVOKABLE void promptPasswordAndRetryReset();
    // The replace dialog's answer: the password as typed, or null to restore instead.
    Q_INVOKABLE void answerReplaceDialog(const QVariant& password);
    // The password dialog's answer: the password as typed, or null when cancelled.
    Q_INVOKABLE void answerPasswordDialog(const QVariant& password);
    Q_INVOKABLE void confirmAndSave();
    Q_INVOKABLE void copyKey();
    // Whether leaving now must be confirmed: a new key not marked as saved.
    Q_INVOKABLE bool leaveNeedsConfirmation() const { return generatedKey_ && !savedConfirmed_; }

Q_SIGNALS:
    void changed();
    void replaceDialogRequested(bool ssoSession);
    void passwordDialogRequested(const QString& password);
    void restoreRequested();
    void homeRequested();

private:
    QCoro::Task<void> guardThenGenerate();
    QCoro::Task<void> generate();
    QCoro::Task<void> offerResetOrRestore();
    QCoro::Task<void> save(QString key);
    // The failure view with the snack bar of the error being handled.
    void generationFailed();
    bool mounted() const { return view() != nullptr; }

    std::optional<QString> generatedKey_;
    bool savedConfirmed_ = false;
    bool saving_ = false;
    bool generating_ = true;
    bool forceReset_ = false;
    bool existingKeysPending_ = false;
    bool passwordRetryOffered_ = false;
    // Kept as typed between attempts; an empty one counts as none.
    std::optional<QString> accountPassword_;
    std::optional<QString> inlineHint_;
};

} // namespace tessaly::features::security
