#pragma once

#include "core/matrix/zone_value.h"

#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace tessaly::core {

// What one device verification start expects of the encrypted to-device
// messages sent on its behalf: to whom, and whether it may still send.
struct VerificationSendBinding {
    QString userId;
    QString deviceId;
    // The start still belongs to the current client, user and session generation.
    std::function<bool()> isCurrent;

    // Goes false for good once the start gave up; every guarded send is refused then.
    bool allowSends = true;
    // The homeserver took a guarded encrypted send.
    bool delivered = false;
    // A parked start went on: sends to the user's other devices only pass
    // unchecked, and only a checked path counts as delivered.
    bool resumed = false;
    QSet<QString> checkedPaths;
};

// An encrypted verification message that would have gone out without any
// ciphertext for its recipient.
class VerificationSendRejected : public std::runtime_error {
public:
    VerificationSendRejected() : std::runtime_error("VerificationSendRejected") { }
};

// Checks encrypted to-device sends made while a verification binding is current.
class VerificationSendGuard {
public:
    using Zone = ZoneValue<VerificationSendBinding>;

    VerificationSendGuard() = delete;

    // Starts the body with the binding current; the requests the body makes
    // before its first suspension carry it on (see ZoneValue).
    template <class Body>
    static auto run(std::shared_ptr<VerificationSendBinding> binding, Body&& body)
    {
        const Zone::Scope scope(std::move(binding));
        return std::forward<Body>(body)();
    }

    static bool isArmed() { return Zone::current() != nullptr; }
    static bool requiresCheck(const QString& path);
    static bool allows(const QString& path, const QString& body);
    static void accepted(const QString& path, int status);
};

} // namespace tessaly::core
