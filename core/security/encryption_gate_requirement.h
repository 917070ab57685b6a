#pragma once

namespace tessaly::core {

// What a device must do after a sign-in before it reads encrypted history.
enum class EncryptionGateRequirement {
    // This device already holds the unlocked secrets; no gate.
    alreadyUnlocked,
    // The account has keys elsewhere: restore them or verify with another device.
    needsRestore,
    // Nothing exists yet: set encryption up.
    needsSetup,
    // A set-up of this device is on the server, its recovery key not yet saved by the user.
    needsKeySaved,
};

} // namespace tessaly::core
