/*
 * Supplies the addresses for signing in; the homeserver and web base are resolved on first use and
 * then kept, so later changes at their source have no effect.
 */
#include "features/auth/logic/auth_settings.h"

#include "core/matrix/organisation_settings.h"

namespace tessaly::features::auth {
namespace {

QUrl fromEnvironment(const char* name, const QString& fallback)
{
    // A variable that is unset, empty or only white space yields the fallback.
    const QString value = qEnvironmentVariable(name).trimmed();
    return QUrl(value.isEmpty() ? fallback : value);
}

} // namespace

QUrl AuthSettings::publicMatrixHomeserver()
{
    static const QUrl url(core::OrganisationSettings::publicMatrixHomeserver());
    return url;
}

QString AuthSettings::publicMatrixDomain()
{
    return publicMatrixHomeserver().host();
}

QUrl AuthSettings::publicWebBase()
{
    static const QUrl url = fromEnvironment("TESSALY_PUBLIC_WEB_URL", QStringLiteral("https://orvex.example"));
    return url;
}

} // namespace tessaly::features::auth
