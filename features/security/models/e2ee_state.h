#pragma once

#include "core/security/device_session_info.h"

#include <QString>
#include <optional>
#include <vector>

namespace tessaly::features::security {

// The coarse status of end-to-end encryption on this device.
enum class E2EESetupState {
    unknown,           // not read yet
    needsSetup,        // no secret storage and this device is not set up
    needsVerification, // secret storage exists, this device is not trusted yet
    complete,          // set up, or the user chose to skip
    error,             // the status check failed; the state's error says why
};

// What a change of the state names; every field left out keeps its value,
// except the error, which is cleared unless the change names one.
struct E2EEStateChange {
    std::optional<E2EESetupState> setupState;
    std::optional<bool> isDeviceVerified;
    std::optional<bool> hasCrossSigningKeys;
    std::optional<bool> hasKeyBackup;
    std::optional<QString> recoveryKey;
    std::optional<std::vector<core::OwnDeviceKeys>> unverifiedDevices;
    std::optional<QString> error;
    std::optional<bool> isLoading;
};

// The encryption screens' shared state, replaced whole on every change.
struct E2EEState {
    E2EESetupState setupState = E2EESetupState::unknown;
    bool isDeviceVerified = false;
    bool hasCrossSigningKeys = false;
    bool hasKeyBackup = false;
    // Created, restored or stored through the state holder for this account.
    std::optional<QString> recoveryKey;
    // The account's other devices that are not verified.
    std::vector<core::OwnDeviceKeys> unverifiedDevices;
    std::optional<QString> error;
    bool isLoading = false;

    E2EEState copyWith(E2EEStateChange change) const;
    bool operator==(const E2EEState&) const = default;
};

} // namespace tessaly::features::security
