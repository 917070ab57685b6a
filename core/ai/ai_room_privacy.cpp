/*
 * Returns adjusted copies of a configuration with fallback and adapters switched off; for
 * recordings, a gateway-routed audio model is first replaced by the configured model.
 */
#include "core/ai/ai_room_privacy.h"

namespace tessaly::core {

AIConfig configuredProviderOnly(AIConfig config)
{
    config.enableAutoFallback = false;
    config.enableVisionAdapter = false;
    config.enableAudioAdapter = false;
    return config;
}

AIConfig configuredListenerOnly(AIConfig config)
{
    if (config.provider != AIProvider::system && isGatewayRoutedModel(config.effectiveAudioModel()))
        config.audioModel = config.effectiveModel();
    return configuredProviderOnly(std::move(config));
}

} // namespace tessaly::core
