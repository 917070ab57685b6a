#include "core/matrix/sdk_log_bridge.h"

namespace tessaly::core {
namespace {
bool installed = false;
}

void SdkLogBridge::install()
{
    // The client library and its log hook arrive with the session core; until
    // then there is nothing to route.
    installed = true;
}

bool SdkLogBridge::isInstalled() { return installed; }

} // namespace tessaly::core
