#pragma once

#include <QString>

namespace tessaly::features::settings {

// The operating company as the onboarding slides name it, read from the
// environment so a deployment can name its own.
class OnboardingSettings {
public:
    OnboardingSettings() = delete;

    // TESSALY_COMPANY_LEGAL_NAME_VI / _EN, else the default company's name.
    static QString legalName(bool vietnamese);
    // The organisation's domain, as the sign-in screens use it.
    static QString domain();
    // TESSALY_ORGANISATION_CONTACT_EMAIL, else contact@ the organisation domain.
    static QString contactEmail();
};

} // namespace tessaly::features::settings
