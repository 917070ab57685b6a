#pragma once

namespace tessaly::platform::matrix::crypto {

// What we know of the device that sent a decrypted event.
enum class SenderTrust {
    // Ours, verified here, or cross-signed by a user we verified.
    verified,
    unverified,
    // A device of the sender that the sender's own cross-signing identity does not sign.
    unsignedDevice,
    // No device of the sender owns the session's key.
    unknownDevice,
    // The session's key belongs to a device of another user.
    senderMismatch,
    // The key came forwarded or from the backup, not from the sending device.
    unauthenticated,
};

} // namespace tessaly::platform::matrix::crypto
