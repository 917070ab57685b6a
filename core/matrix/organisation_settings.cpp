#include "core/matrix/organisation_settings.h"

#include "core/matrix/matrix_service.h"

#include <QUrl>

namespace tessaly::core {

QString OrganisationSettings::domain()
{
    const QString configured = qEnvironmentVariable("TESSALY_ORGANISATION_DOMAIN").trimmed();
    if (!configured.isEmpty())
        return configured.toLower();
    return QUrl(MatrixService::defaultHomeserverUrl()).host();
}

QString OrganisationSettings::identityProviderHost()
{
    const QString configured = qEnvironmentVariable("TESSALY_IDENTITY_PROVIDER_HOST").trimmed();
    return configured.isEmpty() ? domain() : configured;
}

} // namespace tessaly::core
