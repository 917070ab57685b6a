#pragma once

#include <QString>

namespace tessaly::features::settings {

// The organisation as the onboarding slides name it, read from the
// environment so a deployment can name its own.
class OnboardingSettings {
public:
    OnboardingSettings() = delete;

    // The organisation's domain, as the sign-in screens use it.
    static QString domain();
    // TESSALY_ORGANISATION_CONTACT_EMAIL, else contact@ the organisation domain.
    static QString contactEmail();
};

} // namespace tessaly::features::settings
