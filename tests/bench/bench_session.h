#pragma once

#include "platform/plugins/plugin_registry.h"

#include <QCoroTask>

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

// Restores the stored session, with the room service following it as in the app; false, with the
// program's name and the reason on standard error, without one.
QCoro::Task<bool> restoreStoredSession(const char* program);

} // namespace tessaly::bench
