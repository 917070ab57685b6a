#pragma once

#include "app/session_redirect.h"
#include "platform/router/navigator_key.h"
#include "platform/router/router.h"
#include "platform/state/provider_container.h"

namespace tessaly::app {

// The app's router, built once per container and kept while it lives; it
// reads no other provider.
extern const platform::Provider<platform::router::Router> routerProvider;

// The root navigator, for dialogs and navigation from outside any view.
platform::router::NavigatorKey& rootNavigatorKey();

// The route table behind the session redirect, re-resolved on every change
// of the refresh signal.
platform::router::RouterConfig appRouterConfig(SessionRedirectSources sources, platform::Observable* refresh);

} // namespace tessaly::app
