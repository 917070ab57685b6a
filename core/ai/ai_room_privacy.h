#pragma once

#include "core/ai/ai_config.h"

namespace tessaly::core {

// Only the configured provider and model: no adapter, backup or gateway may
// see content of an encrypted room the user agreed to send to that one.
AIConfig configuredProviderOnly(AIConfig config);
// The same for a recording: its audio model hears it unless the gateway serves
// that model for another provider; then the configured model does.
AIConfig configuredListenerOnly(AIConfig config);

} // namespace tessaly::core
