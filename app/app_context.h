#pragma once

#include "app/app_root.h"
#include "app/app_startup.h"
#include "app/root_view_host.h"
#include "platform/state/provider_container.h"

namespace tessaly::plugins {
struct AppEmbedding;
}

namespace tessaly::app {

// Everything the app keeps for the life of the process once the host has
// started it: the provider container, the root and the real start-up steps.
class AppContext {
public:
    explicit AppContext(const plugins::AppEmbedding& embedding);
    ~AppContext();

    StartupSteps startupSteps();

private:
    const plugins::AppEmbedding& embedding_;
    platform::ProviderContainer providers_;
    AppRoot root_;
    RootViewHost rootView_;
};

} // namespace tessaly::app
