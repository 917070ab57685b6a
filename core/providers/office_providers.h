#pragma once

#include "core/providers/session_providers.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::core {

// The organisation's own domain and its office portal.
inline constexpr const char* kOfficeDomain = "veska.vn";
inline constexpr const char* kOfficePortalUrl = "https://office.veska.vn/";

// The organisation's domain itself or any subdomain of it.
bool isOfficeAvailable(const std::optional<QString>& host);

// The host of the session's homeserver; none without a client or a URL.
extern const Derived<std::optional<QString>> officeHomeserverHostProvider;
extern const Derived<bool> officeAvailableProvider;

// Opens the portal in the external browser; false when nothing opened it.
bool openOffice();

} // namespace tessaly::core
