/*
 * Gives QML a live view of the encryption state. Nothing is cached: each getter reads the
 * notifier's state when called, and a listener on the provider emits one shared change signal so
 * that bindings read again. The two actions go straight to the notifier, and their effect shows up
 * through the same listener.
 */
#include "features/security/screens/e2ee_status_controller.h"

#include "core/services/guarded_zone.h"
#include "features/security/providers/e2ee_provider.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::security {

E2EEStatusController::E2EEStatusController(QObject* parent)
    : E2EEStatusController(*platform::viewProviders(), parent)
{
}

E2EEStatusController::E2EEStatusController(platform::ProviderContainer& providers, QObject* parent)
    : SecurityScreenController(providers, parent)
    , subscription_(providers.listen(e2eeProvider, [this](E2EENotifier&) { Q_EMIT changed(); }))
{
}

QString E2EEStatusController::setupState() const
{
    // Without a default branch the compiler can warn when an enumerator is added but not handled;
    // the empty string after the switch covers values outside the enum. The strings are what QML
    // compares with, so they must stay in step with the pages.
    switch (e2ee().state().setupState) {
    case E2EESetupState::unknown:
        return QStringLiteral("unknown");
    case E2EESetupState::needsSetup:
        return QStringLiteral("needsSetup");
    case E2EESetupState::needsVerification:
        return QStringLiteral("needsVerification");
    case E2EESetupState::complete:
        return QStringLiteral("complete");
    case E2EESetupState::error:
        return QStringLiteral("error");
    }
    return {};
}

bool E2EEStatusController::loading() const
{
    return e2ee().state().isLoading;
}

QString E2EEStatusController::error() const
{
    return e2ee().state().error.value_or(QString());
}

bool E2EEStatusController::hasCrossSigningKeys() const
{
    return e2ee().state().hasCrossSigningKeys;
}

QString E2EEStatusController::recoveryKey() const
{
    return e2ee().state().recoveryKey.value_or(QString());
}

int E2EEStatusController::unverifiedDeviceCount() const
{
    return static_cast<int>(e2ee().state().unverifiedDevices.size());
}

void E2EEStatusController::checkSetupStatus()
{
    core::spawn(e2ee().checkSetupStatus());
}

void E2EEStatusController::skipSetup()
{
    e2ee().skipSetup();
}

} // namespace tessaly::features::security
