#pragma once

namespace tessaly::platform {

class ProviderContainer;

// The provider container the app's views read from: the app root installs
// its own, tests theirs. Null until one is installed.
ProviderContainer* viewProviders();
void setViewProviders(ProviderContainer* container);

} // namespace tessaly::platform
