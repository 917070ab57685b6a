/*
 * Runs key set-up, restore and device verification against the crypto service and folds the
 * results into one E2EEState for observers. The longer operations share a path: note the current
 * owner, publish isLoading, await the service, then publish the outcome. Results enter the state
 * only through publish(), which first rebinds to the session's account and then drops a change
 * from another owner. The holder can be destroyed during an await, so the operations that publish
 * afterwards keep a QPointer to it.
 */
#include "features/security/providers/e2ee_provider.h"

#include "core/matrix/matrix_service.h"
#include "core/security/matrix_crypto_service.h"
#include "core/utils/debug_console.h"
#include "shared/widgets/feedback/shown_error.h"

#include <algorithm>
#include <exception>

namespace tessaly::features::security {
namespace {

// Kept as it stands: the recovery key setup screen reads the server's codes in it.
QString e2eeFailureText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

// currentOwner() reads session_, so session_ must stay declared before bound_ in the class:
// members are initialised in declaration order.
E2EENotifier::E2EENotifier(core::MatrixCryptoService& crypto, core::MatrixService& session, QObject* parent)
    : platform::Observable(parent), crypto_(crypto), session_(session), bound_(currentOwner())
{
    // With this as the context object, Qt drops the connection when the holder is destroyed.
    connect(&session_, &core::MatrixService::stateChanged, this, [this] { followSession(); });
}

const E2EEState& E2EENotifier::state() const
{
    // Until the next session change arrives, another account sees nothing of this one.
    static const E2EEState initial;
    return bound_ == currentOwner() ? state_ : initial;
}

E2EENotifier::Owner E2EENotifier::currentOwner() const
{
    // Both parts must match, so a new session generation counts as another owner even with the
    // same user id.
    return {session_.sessionGeneration(), session_.userId()};
}

void E2EENotifier::followSession()
{
    const Owner owner = currentOwner();
    if (owner == bound_)
        return;
    bound_ = owner;
    // An untouched state needs no signal, as observers would see no difference; the new owner is
    // bound all the same.
    if (state_ == E2EEState{})
        return;
    state_ = E2EEState{};
    Q_EMIT changed();
}

void E2EENotifier::publish(const Owner& owner, E2EEStateChange change)
{
    // Rebinding comes first because the session may have moved before its signal was handled. If
    // an operation began in generation 4 and the session is now in 5, bound_ becomes 5, the state
    // is reset and the late result is dropped. Without this step it would still match the old
    // bound_.
    followSession();
    if (owner != bound_)
        return;
    state_ = state_.copyWith(std::move(change));
    Q_EMIT changed();
}

// Shared by both set-up paths. Naming no error clears an earlier one, and a recoveryKey without a
// value leaves the stored key as it is.
void E2EENotifier::publishKeysCreated(const Owner& owner, std::optional<QString> recoveryKey)
{
    publish(owner, {.setupState = E2EESetupState::complete,
                    .isDeviceVerified = true,
                    .hasCrossSigningKeys = true,
                    .hasKeyBackup = true,
                    .recoveryKey = std::move(recoveryKey),
                    .isLoading = false});
}

QCoro::Task<void> E2EENotifier::checkSetupStatus()
{
    // Taken before the first await, because this may dangle once the coroutine resumes.
    const QPointer<E2EENotifier> self(this);
    const Owner owner = currentOwner();
    // Besides showing progress, this clears the previous error, since copyWith() drops an error
    // the change does not name.
    publish(owner, {.isLoading = true});
    try {
        const QMap<QString, bool> status = crypto_.getCrossSigningStatus();
        const bool verified = crypto_.isDeviceVerified();
        auto unverified = co_await crypto_.getUnverifiedDevices();
        const core::KeyBackupState backup = co_await crypto_.getKeyBackupState();
        if (!self)
            co_return;
        // A key absent from the map reads as false. With enabled true, verified false and
        // hasSecretStorage true the result is needsVerification; without secret storage it would
        // be needsSetup.
        const bool enabled = status.value(QStringLiteral("enabled"));
        E2EESetupState setup = E2EESetupState::needsSetup;
        if (enabled && verified)
            setup = E2EESetupState::complete;
        else if (status.value(QStringLiteral("hasSecretStorage")))
            setup = E2EESetupState::needsVerification;
        publish(owner, {.setupState = setup,
                        .isDeviceVerified = verified,
                        .hasCrossSigningKeys = enabled,
                        .hasKeyBackup = backup == core::KeyBackupState::enabled,
                        .unverifiedDevices = std::move(unverified),
                        .isLoading = false});
    } catch (const std::exception&) {
        // The device list and the key flags are not named here, so the values of the last
        // successful check remain.
        if (self)
            publish(owner, {.setupState = E2EESetupState::error,
                            .error = widgets::shownError(std::current_exception()),
                            .isLoading = false});
    }
}

QCoro::Task<std::optional<QString>> E2EENotifier::setupCrossSigning(std::optional<QString> accountPassword,
                                                                    std::optional<QString> passphrase)
{
    const QPointer<E2EENotifier> self(this);
    const Owner owner = currentOwner();
    publish(owner, {.isLoading = true});
    std::optional<QString> recoveryKey;
    try {
        // An absent passphrase is passed as an empty string, while the password stays optional.
        recoveryKey = co_await crypto_.bootstrapCrossSigning(passphrase.value_or(QString()), accountPassword);
    } catch (const std::exception& error) {
        // The prefix is one of the markers that the setup screen's classifier cuts off, and the
        // server's codes behind it stay searchable.
        if (self)
            publish(owner, {.error = QStringLiteral("Cross-signing setup failed: ") + e2eeFailureText(error), .isLoading = false});
        co_return std::nullopt;
    }
    // The holder goes with its container; an operation still under way then stops.
    if (!self)
        co_return recoveryKey;
    core::debugConsole(recoveryKey ? QStringLiteral("Cross-signing set up with a new recovery key")
                                   : QStringLiteral("Cross-signing set up without a recovery key"));
    if (crypto_.hasSecretStorage()) {
        // The cross-signing keys exist by now, so a backup failure is only logged and the caller
        // still receives the recovery key.
        try {
            co_await crypto_.setupKeyBackup();
        } catch (const std::exception& error) {
            core::debugConsole(QStringLiteral("Warning: key backup after cross-signing setup failed: ") +
                               e2eeFailureText(error));
        }
    }
    // Checked again, because the backup was another await during which the holder could go.
    if (!self)
        co_return recoveryKey;
    publishKeysCreated(owner, recoveryKey);
    co_return recoveryKey;
}

QCoro::Task<std::optional<QString>> E2EENotifier::setupSecretStorageAndBackup(std::optional<QString> accountPassword)
{
    const QPointer<E2EENotifier> self(this);
    const Owner owner = currentOwner();
    publish(owner, {.isLoading = true});
    QString recoveryKey;
    try {
        // Only a failure of this step ends the set-up; the backup that follows has its own
        // handler, so its error cannot hide the new key from the caller.
        recoveryKey = co_await crypto_.bootstrapSecretStorage(accountPassword);
    } catch (const std::exception& error) {
        if (self)
            publish(owner, {.error = QStringLiteral("Key backup setup failed: ") + e2eeFailureText(error), .isLoading = false});
        co_return std::nullopt;
    }
    if (!self)
        co_return recoveryKey;
    try {
        co_await crypto_.setupKeyBackup();
    } catch (const std::exception& error) {
        core::debugConsole(QStringLiteral("Warning: key backup after secret storage setup failed: ") + e2eeFailureText(error));
    }
    if (self)
        publishKeysCreated(owner, recoveryKey);
    co_return recoveryKey;
}

QCoro::Task<bool> E2EENotifier::restoreFromBackup(QString recoveryKey)
{
    const QPointer<E2EENotifier> self(this);
    const Owner owner = currentOwner();
    publish(owner, {.isLoading = true});
    try {
        co_await crypto_.restoreKeyBackup(recoveryKey);
        // The account may have switched during the restore. Stopping here keeps this key from
        // being stored under the next account. No change is published, as the new account's state
        // starts with isLoading false.
        if (!self || owner != currentOwner())
            co_return false;
        co_await crypto_.storeRecoveryKey(recoveryKey);
    } catch (const std::exception&) {
        if (self)
            publish(owner,
                    {.error = QStringLiteral("Key restore failed: ") + widgets::shownError(std::current_exception()),
                     .isLoading = false});
        co_return false;
    }
    if (!self)
        co_return false;
    publish(owner, {.setupState = E2EESetupState::complete,
                    .isDeviceVerified = true,
                    .hasKeyBackup = true,
                    .recoveryKey = recoveryKey,
                    .isLoading = false});
    // Storing the key was another await, so the owner is compared once more: true means the
    // restore belongs to the account still signed in.
    co_return owner == currentOwner();
}

QCoro::Task<bool> E2EENotifier::restoreFromPassphrase(QString passphrase)
{
    const QPointer<E2EENotifier> self(this);
    const Owner owner = currentOwner();
    publish(owner, {.isLoading = true});
    try {
        co_await crypto_.restoreKeyBackupWithPassphrase(passphrase);
    } catch (const std::exception&) {
        if (self)
            publish(owner,
                    {.error = QStringLiteral("Key restore failed: ") + widgets::shownError(std::current_exception()),
                     .isLoading = false});
        co_return false;
    }
    if (!self)
        co_return false;
    // Only a passphrase is known on this path, so no recovery key is named and one already in the
    // state stays.
    publish(owner, {.setupState = E2EESetupState::complete,
                    .isDeviceVerified = true,
                    .hasKeyBackup = true,
                    .isLoading = false});
    co_return owner == currentOwner();
}

QCoro::Task<QPointer<platform::matrix::KeyVerification>> E2EENotifier::startDeviceVerification(QString deviceId)
{
    const QPointer<E2EENotifier> self(this);
    const Owner owner = currentOwner();
    publish(owner, {.isLoading = true});
    try {
        auto verification = co_await crypto_.startDeviceVerification(deviceId);
        if (!self)
            co_return QPointer<platform::matrix::KeyVerification>();
        // Ends the loading display before the owner test; for a switched account publish() drops
        // the change and the caller gets a null pointer.
        publish(owner, {.isLoading = false});
        if (owner != currentOwner())
            co_return QPointer<platform::matrix::KeyVerification>();
        co_return verification;
    } catch (const std::exception&) {
        if (self)
            publish(owner, {.error = widgets::shownError(std::current_exception()), .isLoading = false});
    }
    co_return QPointer<platform::matrix::KeyVerification>();
}

void E2EENotifier::completeSetup()
{
    // Unlike skipSetup(), this also marks the device as verified. Both act at once for the current
    // account and clear an earlier error.
    publish(currentOwner(), {.setupState = E2EESetupState::complete, .isDeviceVerified = true});
}

void E2EENotifier::skipSetup()
{
    publish(currentOwner(), {.setupState = E2EESetupState::complete});
}

QCoro::Task<void> E2EENotifier::storeRecoveryKey(QString recoveryKey)
{
    const QPointer<E2EENotifier> self(this);
    const Owner owner = currentOwner();
    // There is no handler here, so an exception goes to the awaiting caller and the state takes
    // the key only after it was stored.
    co_await crypto_.storeRecoveryKey(recoveryKey);
    if (self)
        publish(owner, {.recoveryKey = recoveryKey});
}

QCoro::Task<std::optional<QString>> E2EENotifier::getRecoveryKey()
{
    // A plain return, not a coroutine: the service's task is handed on and the holder is not
    // touched afterwards, so no QPointer is needed.
    return crypto_.getRecoveryKey();
}

QCoro::Task<std::optional<QString>> E2EENotifier::finishUnfinishedKeySetup()
{
    return crypto_.finishUnfinishedKeySetup();
}

QCoro::Task<void> E2EENotifier::refreshDevices()
{
    const QPointer<E2EENotifier> self(this);
    const Owner owner = currentOwner();
    // On failure the exception leaves before the publish, and the previous list stays.
    auto devices = co_await crypto_.getUnverifiedDevices();
    if (self)
        publish(owner, {.unverifiedDevices = std::move(devices)});
}

QCoro::Task<std::vector<core::OwnDeviceKeys>> E2EENotifier::getOtherDevices()
{
    // The service outlives this holder; the holder may be gone when the answer comes.
    core::MatrixCryptoService& crypto = crypto_;
    auto devices = co_await crypto.getMyDevices();
    const QString current = crypto.currentDeviceId().value_or(QString());
    // Erasing keeps the order of the remaining devices. Without a current device id the comparison
    // is with an empty string, so devices that have an id all stay.
    std::erase_if(devices, [&](const auto& device) { return device.deviceId == current; });
    co_return devices;
}

const platform::Provider<E2EENotifier> e2eeProvider{
    QStringLiteral("e2eeProvider"), [](platform::ProviderContainer&) {
        return std::make_unique<E2EENotifier>(core::MatrixCryptoService::instance(), core::MatrixService::instance());
    }};

const platform::Provider<platform::ObservableValue<ExistingKeysGuard>> existingKeysGuardProvider{
    QStringLiteral("existingKeysGuardProvider"), [](platform::ProviderContainer&) {
        // The value is a function: the account is queried each time the guard is called, not when
        // the provider creates it.
        return std::make_unique<platform::ObservableValue<ExistingKeysGuard>>(
            [] { return core::MatrixCryptoService::instance().accountMayHaveExistingKeys(); });
    }};

} // namespace tessaly::features::security
