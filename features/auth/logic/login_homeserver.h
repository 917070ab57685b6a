#pragma once

#include <QString>
#include <optional>

namespace tessaly::features::auth {

// The text without a leading "http://" or "https://".
QString withoutWebScheme(const QString& address);

// Where the login screen signs in: the trimmed text, its web scheme replaced
// by "https://" (the session core decides about plain http for this
// machine); a port, a path and trailing slashes stay.
QString loginHomeserverUrl(const QString& source);

// The server name discovery is asked for: trimmed, without a web scheme.
QString discoveryServerName(const QString& text);

// The host of an address with or without a scheme, in its typed letter case:
// no user part, port, path, query or fragment.
QString typedHost(const QString& address);

// The host is the domain itself or a name under it; never a mere substring.
bool hostWithinDomain(const QString& host, const QString& domain);

// Which homeserver the login screen's text names: the organisation's own
// or the public Matrix one, each recognised by its host.
struct HomeserverRecognition {
    QString defaultHomeserverUrl;
    QString organisationDomain;
    QString publicMatrixDomain;

    static HomeserverRecognition configured();

    // The default homeserver's host, or a host within the organisation domain.
    bool isOrganisation(const QString& source) const;
    bool isPublicMatrix(const QString& source) const;
    // "oidc" on the organisation's homeserver, its host compared as typed;
    // none elsewhere, so the homeserver offers its own choice.
    std::optional<QString> identityProviderFor(const QString& ssoHomeserverUrl) const;
};

} // namespace tessaly::features::auth
