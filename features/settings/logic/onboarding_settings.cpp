/*
 * Supplies the domain and contact address for onboarding, the address being open to override
 * through the environment.
 */
#include "features/settings/logic/onboarding_settings.h"

#include "core/matrix/organisation_settings.h"

namespace tessaly::features::settings {
namespace {

QString configured(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name).trimmed();
    // Trimming comes first, so a variable holding only spaces counts as unset.
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString OnboardingSettings::domain()
{
    return core::OrganisationSettings::domain();
}

QString OnboardingSettings::contactEmail()
{
    return configured("TESSALY_ORGANISATION_CONTACT_EMAIL", QStringLiteral("contact@") + domain());
}

} // namespace tessaly::features::settings
