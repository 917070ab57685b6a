#pragma once

#include "platform/plugins/plugin_registry.h"

namespace tessaly::bench {

// The app's session set-up for the benchmark programs: the app's data folder
// and credential store, with the crypto and room-session services installed,
// so that they share the session the app restores. Construct it after the
// application object.
class BenchSession {
public:
    BenchSession();

private:
    plugins::PluginRegistry plugins_;
};

} // namespace tessaly::bench
