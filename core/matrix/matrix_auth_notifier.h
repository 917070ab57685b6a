#pragma once

#include "core/matrix/sso_account_confirmation.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace tessaly::core {

class MatrixService;

struct MatrixAuthState {
    bool isLoading = false;
    std::optional<QString> error;
    bool isSuccess = false;
    bool needsRecoveryDecision = false;

    // The error is taken as given, so leaving it out clears it.
    MatrixAuthState copyWith(bool loading, std::optional<QString> nextError = std::nullopt,
                             std::optional<bool> success = std::nullopt,
                             std::optional<bool> recovery = std::nullopt) const
    {
        return {loading, std::move(nextError), success.value_or(isSuccess), recovery.value_or(needsRecoveryDecision)};
    }
    bool operator==(const MatrixAuthState&) const = default;
};

// What the sign-in and registration screens drive; never raises.
class MatrixAuthNotifier : public platform::ObservableValue<MatrixAuthState> {
public:
    explicit MatrixAuthNotifier(MatrixService& service) : service_(service) {}

    QCoro::Task<bool> loginWithPassword(QString homeserver, QString username, QString password);
    QCoro::Task<bool> loginWithToken(QString homeserver, QString token,
                                     SsoAccountConfirmation confirm = {});
    QCoro::Task<bool> registerAccount(QString homeserver, QString username, QString password);

private:
    bool needsServiceInitialization() const;

    MatrixService& service_;
};

extern const platform::Provider<MatrixAuthNotifier> matrixAuthProvider;

} // namespace tessaly::core
