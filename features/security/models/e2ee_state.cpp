/*
 * Builds the next encryption state from a copy of the current one and a change.
 */
#include "features/security/models/e2ee_state.h"

namespace tessaly::features::security {

E2EEState E2EEState::copyWith(E2EEStateChange change) const
{
    E2EEState next = *this;
    if (change.setupState)
        next.setupState = *change.setupState;
    if (change.isDeviceVerified)
        next.isDeviceVerified = *change.isDeviceVerified;
    if (change.hasCrossSigningKeys)
        next.hasCrossSigningKeys = *change.hasCrossSigningKeys;
    if (change.hasKeyBackup)
        next.hasKeyBackup = *change.hasKeyBackup;
    // The field is itself optional, so the whole optional is moved. A change can replace the key
    // but not remove it; that takes a fresh E2EEState.
    if (change.recoveryKey)
        next.recoveryKey = std::move(change.recoveryKey);
    if (change.unverifiedDevices)
        next.unverifiedDevices = std::move(*change.unverifiedDevices);
    // Unconditional, so even a change that only sets isLoading wipes an earlier error.
    next.error = std::move(change.error);
    if (change.isLoading)
        next.isLoading = *change.isLoading;
    return next;
}

} // namespace tessaly::features::security
