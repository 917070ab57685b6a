#pragma once

#include "core/matrix/zone_value.h"

#include <QSet>
#include <QString>
#include <functional>
#include <stdexcept>

namespace tessaly::core {

// What the verification flow in progress expects of the encrypted to-device
// messages it sends: to whom, and whether the encryption is ready.
struct VerificationSendBinding {
    QString targetUserId;
    QString targetDeviceId;
    // Messages that do not address the target device pass unchecked.
    bool limitToTargetDevice = false;
    // Only a checked path counts as delivered.
    bool limitToAttemptedPaths = false;
    bool armed = false;
    std::function<bool()> isReady;

    bool delivered = false;
    QSet<QString> attemptedPaths;
};

// An encrypted verification message that would have gone out without any
// ciphertext for its recipient.
class VerificationSendRejected : public std::runtime_error {
public:
    VerificationSendRejected() : std::runtime_error("VerificationSendRejected") { }
};

// Checks encrypted to-device sends while a verification binding is current.
class VerificationSendGuard {
public:
    using Zone = ZoneValue<VerificationSendBinding>;

    VerificationSendGuard() = delete;

    static bool requiresCheck(const QString& path);
    static bool allows(const QString& path, const QString& body);
    static void accepted(const QString& path, int status);
};

} // namespace tessaly::core
