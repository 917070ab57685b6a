#pragma once

#include "tests/support/await_ceiling.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>

namespace tessaly::testing {

// A child's whole run: its own waits each take up to a ceiling.
inline constexpr std::chrono::milliseconds kProcessRunCeiling = 5 * kAwaitCeiling;

struct ProcessSpec {
    QString program;
    QStringList arguments;
    // Added to (or overriding) this process's environment.
    QMap<QString, QString> environment;
    // Empty: the current working directory.
    QString workingDirectory;
    // For the whole run, from start to exit.
    std::chrono::milliseconds timeout{kProcessRunCeiling};
    // When set, the process is terminated as soon as its standard output
    // contains this text; for programs that never end by themselves.
    QByteArray stopWhenOutputContains;
};

struct ProcessResult {
    bool started = false;
    // The process did not end (or show the stop text) in time and was killed.
    bool timedOut = false;
    // The stop text appeared and the process was terminated.
    bool stoppedOnOutput = false;
    // Died from a signal the runner did not send.
    bool crashed = false;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
    // Why the process could not start.
    QString startError;
};

// Runs a program to its end, blocking the caller; never takes longer than
// the timeout plus a short grace for termination.
ProcessResult runProcess(const ProcessSpec& spec);

} // namespace tessaly::testing
