#pragma once

#include "core/matrix/sso_account_confirmation.h"
#include "features/auth/logic/desktop_sso_loopback.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tessaly::platform {
class ProviderContainer;
}

namespace tessaly::features::auth {

// Creates a new, unused loopback for each attempt.
using DesktopSsoLoopbackFactory = std::function<std::shared_ptr<DesktopSsoLoopback>()>;
// Signs in with a login token, keeping the session only once the
// confirmation agreed to its account: nothing on success, else the text to show.
using DesktopSsoSignIn =
    std::function<QCoro::Task<std::optional<QString>>(QString loginToken, core::SsoAccountConfirmation confirm)>;

// Loopbacks whose browser URL is the session core's SSO redirect for the
// homeserver (and identity provider, when not empty), opened through the
// host's URL launcher, with a time-out of 300 s.
DesktopSsoLoopbackFactory desktopSsoLoopbackFactory(QString baseUrl, QString identityProviderId);

// Token sign-in through the auth notifier of the given container.
DesktopSsoSignIn desktopSsoSignIn(QString baseUrl, platform::ProviderContainer* providers);

// After a sign-in: the room service starts over and the session's
// providers are built again for the new account.
void refreshProvidersForNewSession(platform::ProviderContainer& providers);

} // namespace tessaly::features::auth
