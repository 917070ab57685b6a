/*
 * Returns the given AI config with automatic fallback and the vision and audio adapters off.
 */
#include "core/services/ai/ai_room_privacy.h"

namespace tessaly::core {

AIConfig configuredProviderOnly(AIConfig config)
{
    config.enableAutoFallback = false;
    config.enableVisionAdapter = false;
    config.enableAudioAdapter = false;
    return config;
}

} // namespace tessaly::core
