#pragma once

#include "core/ai/ai_config.h"

#include <QCoroTask>
#include <functional>

namespace tessaly::core {
class DirectAIClient;
}
namespace tessaly::platform {
class Observable;
}

namespace tessaly::features::ai {

// Where a screen's AI configuration and client come from; the view's
// providers when the screen is made by QML.
struct AiViewConfig {
    std::function<core::AIConfig()> config;
    // Completes once the stored configuration has loaded, or failed to.
    std::function<QCoro::Task<void>()> loaded;
    core::DirectAIClient* client = nullptr;
    // Announces a new configuration.
    platform::Observable* configState = nullptr;

    // From the providers the app installs for its views; `user` names the
    // caller in the fatal error when there are none yet.
    static AiViewConfig fromViewProviders(const char* user);
};

} // namespace tessaly::features::ai
