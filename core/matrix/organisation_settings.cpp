/*
 * Answers each organisation setting from its environment variable, or from a default when that is
 * unset or blank. Most defaults are built on domain(), so setting the domain alone also moves the
 * identity provider host, web site, contact address and push gateway. Nothing is cached here: each
 * call reads the environment again.
 */
#include "core/matrix/organisation_settings.h"

#include "core/matrix/matrix_service.h"

#include <QUrl>

namespace tessaly::core {
namespace {

QString configured(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name).trimmed();
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString OrganisationSettings::domain()
{
    const QString given = qEnvironmentVariable("TESSALY_ORGANISATION_DOMAIN").trimmed();
    if (!given.isEmpty())
        return given.toLower();
    return QUrl(MatrixService::defaultHomeserverUrl()).host();
}

QString OrganisationSettings::identityProviderHost()
{
    return configured("TESSALY_IDENTITY_PROVIDER_HOST", domain());
}

QString OrganisationSettings::legalName(bool vietnamese)
{
    return vietnamese ? configured("TESSALY_COMPANY_LEGAL_NAME_VI", QStringLiteral("Công ty Cổ phần Orvex"))
                      : configured("TESSALY_COMPANY_LEGAL_NAME_EN", QStringLiteral("Orvex Joint Stock Company"));
}

QString OrganisationSettings::website()
{
    return configured("TESSALY_ORGANISATION_WEBSITE_URL", QStringLiteral("https://") + domain());
}

QString OrganisationSettings::contactEmail()
{
    return configured("TESSALY_ORGANISATION_CONTACT_EMAIL", QStringLiteral("support@") + domain());
}

QString OrganisationSettings::legalNotice()
{
    // The default notice takes the Vietnamese legal name through legalName, so overriding that
    // name changes the notice too.
    return configured("TESSALY_COMPANY_LEGAL_NOTICE", QStringLiteral("© 2026 %1. Bảo lưu mọi quyền.").arg(legalName(true)));
}

QString OrganisationSettings::pushGatewayBase()
{
    QString base = configured("TESSALY_PUSH_GATEWAY_URL", QStringLiteral("https://push.") + domain());
    // Strips every trailing slash, so a value ending in "//" also comes out without one.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

QString OrganisationSettings::publicMatrixHomeserver()
{
    return configured("TESSALY_PUBLIC_MATRIX_URL", QStringLiteral("https://matrix.org"));
}

} // namespace tessaly::core
