/*
 * Runs a child program with blocking waits and gathers its output and the way it ended into one
 * result. One deadline, set before the start, is shared by the start, the optional watch for a
 * stop text and the wait for the exit. Output read during the watch goes into the result at once,
 * and the rest is added after the last wait.
 */
#include "tests/support/process_runner.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

namespace tessaly::testing {
namespace {

// How long a terminated or killed process may take to go.
constexpr int kEndGraceMs = 5000;

int remainingMs(const QDeadlineTimer& deadline)
{
    // An expired deadline gives 0, so a wait returns at once instead of blocking.
    return static_cast<int>(deadline.remainingTime());
}

void configure(QProcess& process, const ProcessSpec& spec)
{
    process.setProgram(spec.program);
    process.setArguments(spec.arguments);
    if (!spec.workingDirectory.isEmpty())
        process.setWorkingDirectory(spec.workingDirectory);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = spec.environment.begin(); it != spec.environment.end(); ++it)
        environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
}

// Reads standard output into *seen until it holds the text; false when the
// process ends or the deadline passes first.
bool waitForOutput(QProcess& process, const QByteArray& text, const QDeadlineTimer& deadline,
                   QByteArray* seen)
{
    for (;;) {
        *seen += process.readAllStandardOutput();
        // Searches all output so far, so a text split over two reads, "rea" then "dy", is still
        // found.
        if (seen->contains(text))
            return true;
        if (deadline.hasExpired() || !process.waitForReadyRead(remainingMs(deadline)))
            return false;
    }
}

} // namespace

ProcessResult runProcess(const ProcessSpec& spec)
{
    ProcessResult result;
    QProcess process;
    configure(process, spec);
    const QDeadlineTimer deadline(spec.timeout);
    process.start();
    if (!process.waitForStarted(remainingMs(deadline))) {
        result.startError = process.errorString();
        return result;
    }
    result.started = true;

    if (!spec.stopWhenOutputContains.isEmpty()
        && waitForOutput(process, spec.stopWhenOutputContains, deadline, &result.standardOutput)) {
        result.stoppedOnOutput = true;
        process.terminate();
        if (!process.waitForFinished(kEndGraceMs))
            process.kill();
    }
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(remainingMs(deadline))) {
        // After a stop text, running past the deadline does not count as a timeout.
        result.timedOut = !result.stoppedOnOutput;
        process.kill();
    }
    process.waitForFinished(kEndGraceMs);

    // Appends, because the watch has already taken the earlier output out of the process.
    result.standardOutput += process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    result.exitCode = process.exitCode();
    // A process ended by the runner's own signal also reports CrashExit, so both of those cases
    // are excluded.
    result.crashed = process.exitStatus() == QProcess::CrashExit && !result.timedOut
                     && !result.stoppedOnOutput;
    return result;
}

} // namespace tessaly::testing
