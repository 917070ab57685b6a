#pragma once

#include "app/app_root.h"
#include "app/app_startup.h"
#include "app/feature_modules.h"
#include "app/root_view_host.h"
#include "platform/state/provider_container.h"

#include <memory>

namespace tessaly::plugins {
struct AppEmbedding;
}

namespace tessaly::core {
class RoomNotificationSession;
}

namespace tessaly::features::chat {
class CoreDirectAIClient;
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
    // The features whose screens load their libraries on first use.
    std::unique_ptr<FeatureModules> featureModules_;
    // The chat feature's AI requests go through the AI subsystem's client.
    std::unique_ptr<features::chat::CoreDirectAIClient> aiClient_;
    // What the desktop's notification cards act on.
    std::unique_ptr<core::RoomNotificationSession> notificationSession_;
};

} // namespace tessaly::app
