#pragma once

namespace tessaly::core {

// Coordinates one running key verification with another device. Screens
// are handed it as a navigation extra; its operations belong to the
// verification core.
class VerificationCoordinator {
  public:
    virtual ~VerificationCoordinator() = default;
};

} // namespace tessaly::core
