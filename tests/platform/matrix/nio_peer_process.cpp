/*
 * Runs a step of the nio script as a child process and turns how it ended into a gtest verdict;
 * registering an account skips the script and asks the server directly.
 */
#include "tests/platform/matrix/nio_peer_process.h"

#include "tests/platform/matrix/devserver_client.h"

namespace tessaly::testing {

using namespace std::chrono_literals;

ProcessResult runNioPeer(const QStringList& arguments)
{
    ProcessSpec spec;
    // The distribution's interpreter is the one with matrix-nio installed.
    spec.program = "/usr/bin/python3";
    // The script path comes first, then the step's name and its values, as in "python3 <script>
    // register <url> <user> <password>".
    spec.arguments = QStringList{QStringLiteral(TESSALY_NIO_PEER_PATH)} + arguments;
    // The arguments carry non-ASCII text whatever locale the test runs in.
    spec.environment.insert("PYTHONUTF8", "1");
    return runProcess(spec);
}

::testing::AssertionResult nioPeerSucceeded(const ProcessResult& result)
{
    // An exit code of 0 counts only for a process that started and ended by itself, so the other
    // flags have to hold too.
    if (result.started && !result.timedOut && !result.crashed && result.exitCode == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "nio peer failed (exit " << result.exitCode << ", timed out "
                                         << result.timedOut << "): " << result.standardError.toStdString()
                                         << result.startError.toStdString();
}

QString registerPeerAccount(const QString& server, const QString& user, const QString& password)
{
    const auto userId = registerDevserverAccount(QUrl(server), user.toStdString(), password.toStdString());
    return userId ? QString::fromStdString(*userId) : QString();
}

} // namespace tessaly::testing
