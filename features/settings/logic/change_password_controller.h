#pragma once

#include "core/matrix/uia_session_runner.h"
#include "features/settings/logic/account_screen_controller.h"
#include "features/settings/logic/change_password_policy.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixError;
}

namespace tessaly::features::settings {

// The change-password screen's state: which view fits this account and
// homeserver, and the change request with its user-interactive auth.
class ChangePasswordController : public AccountScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    // The mode's name ("reauthWithPassword", ...), empty without a decision.
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool fallbackAvailable READ fallbackAvailable NOTIFY changed)

public:
    using AccountScreenController::AccountScreenController;

    bool checking() const { return checking_; }
    bool submitting() const { return submitting_; }
    QString mode() const;
    QString message() const { return decision_ ? decision_->message : QString(); }
    bool fallbackAvailable() const { return action_ && action_->fallbackUri.has_value(); }
    const std::optional<QString>& uiaSession() const { return uiaSession_; }

    // Works out the first decision; the flows are learnt from the first
    // real submission, so nothing is sent to the homeserver here.
    Q_INVOKABLE void detect();
    Q_INVOKABLE void changePassword(const QString& currentPassword, const QString& newPassword,
                                    const QString& confirmation);
    Q_INVOKABLE void openFallback();

Q_SIGNALS:
    void changed();
    // The password was changed: the view clears its fields and leaves.
    void succeeded();

private:
    QCoro::Task<void> detectCapabilities();
    QCoro::Task<void> submit(QString currentPassword, QString newPassword);
    void handleMatrixError(const platform::matrix::MatrixError& error);
    void failGenerically();

    bool checking_ = true;
    bool submitting_ = false;
    std::optional<ChangePasswordDecision> decision_;
    std::optional<core::UiaAction> action_;
    std::optional<QString> uiaSession_;
};

} // namespace tessaly::features::settings
