#pragma once

#include "core/matrix/homeserver_capabilities.h"

#include <QString>

namespace tessaly::features::auth {

// What the registration screen may offer on a homeserver.
enum class RegistrationMode { disabled, matrixForm, unavailable };

// "RegistrationMode." + the value's name.
QString toString(RegistrationMode mode);

struct RegistrationDecision {
    RegistrationMode mode = RegistrationMode::unavailable;
    // Shown to the user; empty for matrixForm.
    QString message;

    static const RegistrationDecision& matrixForm();

    bool operator==(const RegistrationDecision&) const = default;
};

// Turns a homeserver's answer to the registration probe into a decision;
// reads only the registration fields of the capabilities. Pure.
class RegistrationFlowPolicy {
public:
    RegistrationFlowPolicy() = delete;

    static RegistrationDecision decide(const core::HomeserverCapabilities& capabilities);
};

} // namespace tessaly::features::auth
