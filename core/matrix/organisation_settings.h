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
    // TESSALY_ORGANISATION_CONTACT_EMAIL, else support@ and the organisation
    // domain: where users and data subjects write to the organisation.
    static QString contactEmail();
    // TESSALY_COMPANY_LEGAL_NOTICE, else a copyright line with the Vietnamese
    // legal name: the operating company's legal notice.
    static QString legalNotice();
    // TESSALY_PUSH_GATEWAY_URL, else https://push. and the organisation
    // domain: the push gateway's base address, without a trailing slash.
    static QString pushGatewayBase();
    // TESSALY_PUBLIC_MATRIX_URL, else https://matrix.org: the public Matrix
    // homeserver offered besides the organisation's.
    static QString publicMatrixHomeserver();
};

} // namespace tessaly::core
