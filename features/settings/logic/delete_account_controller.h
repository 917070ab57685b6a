#pragma once

#include "core/matrix/uia_session_runner.h"
#include "features/settings/logic/account_deletion_settings.h"
#include "features/settings/logic/account_screen_controller.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::settings {

// The delete-account screen's state: how the account signs in, the
// deactivation with its user-interactive auth, and the ways out of the app.
class DeleteAccountController : public AccountScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool detecting READ detecting NOTIFY changed)
    Q_PROPERTY(bool ssoAccount READ ssoAccount NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    // A step only the homeserver's page can finish is pending.
    Q_PROPERTY(bool browserStepPending READ browserStepPending NOTIFY changed)
    Q_PROPERTY(bool fallbackAvailable READ fallbackAvailable NOTIFY changed)
    Q_PROPERTY(bool eraseData READ eraseData WRITE setEraseData NOTIFY changed)
    Q_PROPERTY(bool confirmed READ confirmed WRITE setConfirmed NOTIFY changed)
    Q_PROPERTY(QString activeUserId READ activeUserId NOTIFY changed)
    Q_PROPERTY(QString ssoServiceAddress READ ssoServiceAddress CONSTANT)
    Q_PROPERTY(QString deletionRequestEmail READ deletionRequestEmail CONSTANT)
    // The localised texts, bound by the view to the app's language.
    Q_PROPERTY(QString passwordMissingText MEMBER passwordMissingText_ NOTIFY textsChanged)
    Q_PROPERTY(QString deletedText MEMBER deletedText_ NOTIFY textsChanged)

public:
    using AccountScreenController::AccountScreenController;

    bool detecting() const { return detecting_; }
    bool ssoAccount() const { return ssoAccount_; }
    bool submitting() const { return submitting_; }
    bool browserStepPending() const { return action_.has_value(); }
    bool fallbackAvailable() const { return action_ && action_->fallbackUri.has_value(); }
    bool eraseData() const { return eraseData_; }
    void setEraseData(bool erase);
    bool confirmed() const { return confirmed_; }
    void setConfirmed(bool confirmed);
    QString activeUserId() const;
    QString ssoServiceAddress() const { return settings_.ssoServiceAddress; }
    QString deletionRequestEmail() const { return settings_.deletionRequestEmail; }

    Q_INVOKABLE void detect();
    // Checks the tick and the password; when both pass the view asks for confirmation.
    Q_INVOKABLE void requestDelete(const QString& password);
    // The user confirmed: deactivates the account, then signs out here.
    Q_INVOKABLE void confirmDelete(const QString& password);
    Q_INVOKABLE void openWebDeletionPortal();
    Q_INVOKABLE void openUiaFallback();
    Q_INVOKABLE void sendDeletionEmailRequest();

Q_SIGNALS:
    void changed();
    void textsChanged();
    void confirmationRequested();
    // The account is gone: the view clears the password field.
    void deactivated();
    // The local session ended as well: the view goes to the sign-in page.
    void signedOut();

private:
    QCoro::Task<void> detectAccountAuthType();
    QCoro::Task<void> deleteAccount(QString password);
    // True when a step on the homeserver's page is needed.
    QCoro::Task<bool> submitMatrixDeactivation(bool erase, QString password);

    AccountDeletionSettings settings_;
    QString passwordMissingText_;
    QString deletedText_;
    bool detecting_ = true;
    bool ssoAccount_ = false;
    bool submitting_ = false;
    bool eraseData_ = true;
    bool confirmed_ = false;
    std::optional<QString> uiaSession_;
    std::optional<core::UiaAction> action_;
};

} // namespace tessaly::features::settings
