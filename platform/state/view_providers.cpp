/*
 * Holds one process-wide pointer without owning it; the installer must clear it before its
 * container dies.
 */
#include "platform/state/view_providers.h"

namespace tessaly::platform {
namespace {
ProviderContainer* installed = nullptr;
}

ProviderContainer* viewProviders()
{
    return installed;
}

void setViewProviders(ProviderContainer* container)
{
    installed = container;
}

} // namespace tessaly::platform
