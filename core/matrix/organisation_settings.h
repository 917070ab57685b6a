#pragma once

#include <QString>

namespace tessaly::core {

// The organisation the app is made for, read from the environment so a
// deployment can name its own.
class OrganisationSettings {
public:
    OrganisationSettings() = delete;

    // TESSALY_ORGANISATION_DOMAIN, else the default homeserver's host; lower case.
    static QString domain();
    // TESSALY_IDENTITY_PROVIDER_HOST, else the organisation domain: where its
    // single sign-on authenticates.
    static QString identityProviderHost();
    // TESSALY_COMPANY_LEGAL_NAME_VI / _EN, else the default company's name:
    // the operating company.
    static QString legalName(bool vietnamese);
    // TESSALY_ORGANISATION_WEBSITE_URL, else https:// and the organisation
    // domain: the organisation's public web site.
    static QString website();
    // TESSALY_PUBLIC_MATRIX_URL, else https://matrix.org: the public Matrix
    // homeserver offered besides the organisation's.
    static QString publicMatrixHomeserver();
};

} // namespace tessaly::core
