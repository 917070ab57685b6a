#include "tests/support/server_process.h"

#include <QDeadlineTimer>

#include <csignal>
#include <sys/prctl.h>

namespace tessaly::testing {

ServerProcess::ServerProcess(const QString& program, const QStringList& arguments,
                             std::chrono::milliseconds startTimeout)
{
    // Its errors show in the test log and can never fill a pipe nobody reads.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that crashes must not leave its server running.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start(program, arguments);
    const QDeadlineTimer deadline(startTimeout);
    if (!process_.waitForStarted(static_cast<int>(deadline.remainingTime())))
        return;
    while (!process_.canReadLine() && !deadline.hasExpired()) {
        if (!process_.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
    }
    if (process_.canReadLine())
        firstLine_ = process_.readLine().trimmed();
}

void ServerProcess::freeze()
{
    ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP);
}

void ServerProcess::thaw()
{
    ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
}

ServerProcess::~ServerProcess()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    // A frozen program would never see the request to end.
    thaw();
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

} // namespace tessaly::testing
