#include "core/matrix/sdk_log_bridge.h"

namespace tessaly::core {

void SdkLogBridge::install()
{
    // The session core connects the client library's log hook here; until it
    // creates a client there is nothing to route.
}

} // namespace tessaly::core
