#include "features/auth/logic/login_homeserver.h"

#include "core/matrix/matrix_service.h"
#include "features/auth/logic/auth_settings.h"
#include "core/matrix/organisation_settings.h"

#include <QRegularExpression>
#include <QUrl>

namespace tessaly::features::auth {
namespace {

QString withoutTrailingSlashes(QString text)
{
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

} // namespace

QString withoutWebScheme(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("^https?://"));
    return QString(address).remove(scheme);
}

QString loginHomeserverUrl(const QString& source)
{
    return QStringLiteral("https://") + withoutWebScheme(source.trimmed());
}

QString discoveryServerName(const QString& text)
{
    return withoutWebScheme(text.trimmed());
}

QString typedHost(const QString& address)
{
    QString authority = address.trimmed();
    if (const qsizetype scheme = authority.indexOf(QStringLiteral("://")); scheme >= 0)
        authority = authority.mid(scheme + 3);
    static const QRegularExpression pathStart(QStringLiteral("[/?#\\\\]"));
    if (const qsizetype end = authority.indexOf(pathStart); end >= 0)
        authority.truncate(end);
    if (const qsizetype user = authority.lastIndexOf(u'@'); user >= 0)
        authority = authority.mid(user + 1);
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        return close < 0 ? authority : authority.left(close + 1);
    }
    if (const qsizetype port = authority.indexOf(u':'); port >= 0)
        authority.truncate(port);
    return authority;
}

bool hostWithinDomain(const QString& host, const QString& domain)
{
    if (domain.isEmpty() || host.isEmpty())
        return false;
    return host == domain || host.endsWith(u'.' + domain);
}

HomeserverRecognition HomeserverRecognition::configured()
{
    return {core::MatrixService::defaultHomeserverUrl(), core::OrganisationSettings::domain(),
            AuthSettings::publicMatrixDomain()};
}

bool HomeserverRecognition::isOrganisation(const QString& source) const
{
    const QString rest = withoutTrailingSlashes(withoutWebScheme(source.trimmed().toLower()));
    if (rest.isEmpty())
        return false;
    const QUrl defaultUrl(defaultHomeserverUrl);
    const QString defaultHost = defaultUrl.host();
    const QString defaultAuthority =
        defaultUrl.port() < 0 ? defaultHost : defaultHost + u':' + QString::number(defaultUrl.port());
    if (!defaultHost.isEmpty() && (rest == defaultHost || rest == defaultAuthority))
        return true;
    return hostWithinDomain(typedHost(rest), organisationDomain.toLower());
}

bool HomeserverRecognition::isPublicMatrix(const QString& source) const
{
    return hostWithinDomain(typedHost(source.toLower()), publicMatrixDomain.toLower());
}

std::optional<QString> HomeserverRecognition::identityProviderFor(const QString& ssoHomeserverUrl) const
{
    if (hostWithinDomain(typedHost(ssoHomeserverUrl), organisationDomain))
        return QStringLiteral("oidc");
    return std::nullopt;
}

} // namespace tessaly::features::auth
