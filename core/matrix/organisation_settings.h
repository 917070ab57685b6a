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
};

} // namespace tessaly::core
