#pragma once

#include "features/security/models/e2ee_state.h"
#include "platform/matrix/key_verification.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::core {
class MatrixCryptoService;
class MatrixService;
} // namespace tessaly::core

namespace tessaly::features::security {

// The one state holder through which the encryption screens drive the
// encryption core. It belongs to the signed-in account: a logout or an
// account switch starts it afresh, and an operation of the previous account
// that ends later publishes nothing.
class E2EENotifier : public platform::Observable {
public:
    E2EENotifier(core::MatrixCryptoService& crypto, core::MatrixService& session, QObject* parent = nullptr);

    const E2EEState& state() const;

    // These turn a failure into the state's error and a neutral result.
    QCoro::Task<void> checkSetupStatus();
    // Replaces the account's secret storage, cross-signing and key backup.
    QCoro::Task<std::optional<QString>> setupCrossSigning(std::optional<QString> accountPassword,
                                                          std::optional<QString> passphrase = std::nullopt);
    // Refuses when the server already has secret storage.
    QCoro::Task<std::optional<QString>> setupSecretStorageAndBackup(std::optional<QString> accountPassword);
    QCoro::Task<bool> restoreFromBackup(QString recoveryKey);
    QCoro::Task<bool> restoreFromPassphrase(QString passphrase);
    QCoro::Task<QPointer<platform::matrix::KeyVerification>> startDeviceVerification(QString deviceId);

    void completeSetup();
    void skipSetup();

    // These let a failure reach the caller.
    QCoro::Task<void> storeRecoveryKey(QString recoveryKey);
    QCoro::Task<std::optional<QString>> getRecoveryKey();
    // The recovery key of this device's interrupted set-up, once it is finished; nothing without one.
    QCoro::Task<std::optional<QString>> finishUnfinishedKeySetup();
    QCoro::Task<void> refreshDevices();
    // The account's devices other than this one, in the core's order.
    QCoro::Task<std::vector<core::OwnDeviceKeys>> getOtherDevices();

private:
    // The account an operation started for.
    struct Owner {
        int generation = 0;
        std::optional<QString> userId;
        bool operator==(const Owner&) const = default;
    };
    Owner currentOwner() const;
    // Starts afresh when the session's account is no longer the bound one.
    void followSession();
    // Applies the change only while the owner is still the session's account.
    void publish(const Owner& owner, E2EEStateChange change);
    // Secret storage, cross-signing and the key backup exist now.
    void publishKeysCreated(const Owner& owner, std::optional<QString> recoveryKey);

    core::MatrixCryptoService& crypto_;
    core::MatrixService& session_;
    Owner bound_;
    E2EEState state_;
};

// The encryption screens' state holder; one for the app, never disposed.
extern const platform::Provider<E2EENotifier> e2eeProvider;

// Whether the account may already hold encryption keys on the server; any
// failure inside counts as yes.
using ExistingKeysGuard = std::function<QCoro::Task<bool>()>;
extern const platform::Provider<platform::ObservableValue<ExistingKeysGuard>> existingKeysGuardProvider;

} // namespace tessaly::features::security
