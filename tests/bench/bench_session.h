#pragma once

#include "platform/plugins/plugin_registry.h"

#include <QCoroTask>
#include <QByteArray>
#include <functional>
#include <utility>
#include <vector>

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

// Runs the step once the application's event loop runs and returns its status when it ends.
int runStep(const std::function<QCoro::Task<int>()>& step);

using BenchMode = std::pair<QByteArray, std::function<QCoro::Task<int>()>>;
// A benchmark program's main for `program <mode>`: prepares the process as the app does at start
// (prepareHost: what its host does before the application object), makes the application and the
// session's set-up and runs the mode's step; 2, with the usage, for another argument.
int runBenchModes(int argc, char** argv, const char* program, void (*prepareHost)(), const std::vector<BenchMode>& modes);

} // namespace tessaly::bench
