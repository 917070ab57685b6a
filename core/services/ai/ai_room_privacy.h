#pragma once

#include "core/services/ai/ai_config.h"

namespace tessaly::core {

// Only the configured provider and model: no adapter, backup or gateway may
// see content of an encrypted room the user agreed to send to that one.
AIConfig configuredProviderOnly(AIConfig config);

} // namespace tessaly::core
