#pragma once

#include <QString>

namespace tessaly::core {

// With TESSALY_STARTUP_TRACE=1 in the environment, the start-up's steps and
// the moments a user sees (first frame, first rows, settled list) go to the
// app log under the tag STARTUP, each with the time since the process started
// and the resident memory then; each moment only the first time it passes.
// Without it, nothing is measured.
class StartupTrace {
public:
    StartupTrace() = delete;

    static bool enabled();
    static void mark(const QString& moment);
    // The same line with a time taken earlier (milliseconds since the process
    // started), for a moment known only once a later one has passed.
    static void markAt(const QString& moment, long long ageMs);
};

} // namespace tessaly::core
