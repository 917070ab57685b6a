#pragma once

namespace tessaly::plugins {
class PluginRegistry;
}

namespace tessaly::host {

// Registers every native plug-in, in the fixed order the app relies on.
void registerPlugins(plugins::PluginRegistry& registry);

} // namespace tessaly::host
