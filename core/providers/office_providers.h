#pragma once

#include "core/providers/session_providers.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {

// The organisation's office portal, the setting TESSALY_OFFICE_PORTAL_URL;
// invalid when it is not set.
QUrl officePortalUrl();
// The portal's root page, the address every entry opens.
QUrl officePortalRoot();

// With a portal, on the organisation's domain itself or any subdomain of it.
bool isOfficeAvailable(const std::optional<QString>& host);

// The host of the session's homeserver; none without a client or a URL.
extern const Derived<std::optional<QString>> officeHomeserverHostProvider;
extern const Derived<bool> officeAvailableProvider;

// Opens the portal in the external browser; false when nothing opened it.
QCoro::Task<bool> openOffice();

// How the portal is entered: a page of its own, a new browser window, the external browser.
enum class OfficeEntryPlatform { mobile, web, desktop };
// This desktop always hands the portal to the external browser.
extern const Derived<OfficeEntryPlatform> officeEntryPlatformProvider;

enum class OfficeLaunchMode { platformDefault, externalApplication };
// Opens an address the given way (a browser window name on the web only);
// true when it was opened. Tests put their own in place of the system's.
using OfficeLaunchFn =
    std::function<QCoro::Task<bool>(const QUrl&, OfficeLaunchMode, const std::optional<QString>& windowName)>;
extern const Derived<std::shared_ptr<const OfficeLaunchFn>> officeLaunchFnProvider;

// Who the portal would be opened for: the homeserver's host and the user.
struct OfficeAccountIdentity {
    std::optional<QString> host;
    std::optional<QString> userId;
    bool operator==(const OfficeAccountIdentity&) const = default;
};
extern const Derived<OfficeAccountIdentity> officeAccountIdentityProvider;

} // namespace tessaly::core
