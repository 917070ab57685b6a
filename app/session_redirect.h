#pragma once

#include "core/matrix/matrix_service_state.h"
#include "platform/router/route.h"

#include <QString>
#include <functional>
#include <optional>

namespace tessaly::app {

// What the session redirect consults. The app wires the session and
// onboarding services; tests give their own.
struct SessionRedirectSources {
    std::function<core::MatrixServiceState()> state;
    std::function<bool()> isLoggedIn;
    std::function<bool()> hasSeenOnboarding;  // the cached flag only
    std::function<void()> markOnboardingSeen; // started, not awaited
    std::function<QString()> defaultHomeserverUrl;
};

SessionRedirectSources liveSessionRedirectSources();

// Keeps signed-out users on the public screens, sends signed-in users away
// from them and funnels a single sign-on login token to its callback.
platform::router::Redirect sessionRedirect(SessionRedirectSources sources);

// The screens that need no session.
bool isPublicPath(const QString& path);

// "loginToken", else "login_token", else "token" of the location's query.
std::optional<QString> loginTokenParameter(const platform::router::RouterState& state);
// "homeserverUrl", else "homeserver" of the location's query, else the fallback.
QString homeserverParameter(const platform::router::RouterState& state, const QString& fallback);

} // namespace tessaly::app
