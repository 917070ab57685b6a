/*
 * Starts a peer program as a child process and exchanges JSON lines with it: one command on its
 * standard input, one answer on its standard output. Answers carry no id and are matched to
 * commands by order alone, so a command must be answered before the next is sent. Failures to run
 * or to answer come back as an answer with "ok" false, which ok() turns into a test failure.
 */
#include "e2ee_peer_process.h"

#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

namespace tessaly::testing {
namespace {

const QString kJsPeerDir = QStringLiteral(TESSALY_JS_PEER_DIR);

} // namespace

std::optional<std::string> peerUnavailable(PeerProgram program)
{
    if (program == PeerProgram::nio)
        return std::nullopt;
    if (!QFileInfo(kJsPeerDir + QStringLiteral("/node_modules/matrix-js-sdk")).isDir())
        return "the matrix-js-sdk peer is not installed (scripts/setup installs it where Node.js 20 or newer is)";
    return std::nullopt;
}

E2eePeer::E2eePeer(PeerProgram program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Makes Python use UTF-8 for its streams whatever the locale is; the messages exchanged
    // contain Vietnamese text.
    environment.insert("PYTHONUTF8", "1");
    process_.setProcessEnvironment(environment);
    // Standard output is left to the answers, while the peer's diagnostics appear in the test's
    // own error output.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (program == PeerProgram::nio) {
        // The distribution's interpreter is the one with matrix-nio installed.
        process_.start("/usr/bin/python3", {QStringLiteral(TESSALY_NIO_E2EE_PEER_PATH)});
    } else {
        process_.setWorkingDirectory(kJsPeerDir);
        process_.start("node", {QDir(kJsPeerDir).filePath(QStringLiteral("peer.mjs"))});
    }
    // A program that didn't start isn't reported here; the first command finds the process not
    // running and answers so.
    process_.waitForStarted();
}

E2eePeer::E2eePeer(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, arguments);
    process_.waitForStarted();
}

void E2eePeer::kill()
{
    process_.kill();
    process_.waitForFinished();
}

E2eePeer::~E2eePeer()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.write("{\"command\": \"quit\"}\n");
    // Asks first, then forces: ten seconds to quit, then a kill and up to two more seconds for the
    // process to end.
    if (!process_.waitForFinished(10000))
        process_.kill();
    process_.waitForFinished(2000);
}

QCoro::Task<nlohmann::json> E2eePeer::command(nlohmann::json command)
{
    if (process_.state() != QProcess::Running)
        co_return nlohmann::json{{"ok", false}, {"error", "the peer is not running"}};
    process_.write(QByteArray::fromStdString(command.dump() + "\n"));
    // A command may itself wait up to a ceiling before it answers.
    const QDeadlineTimer deadline(2 * kAwaitCeiling);
    while (!process_.canReadLine()) {
        // Waits in slices of at most a second, so an exit of the peer is noticed soon. With 2500
        // ms left the slices are at most 1000, 1000 and 500 ms.
        const std::chrono::milliseconds left(std::clamp<qint64>(deadline.remainingTime(), 0, 1000));
        co_await tessaly::testing::nextEmission(&process_, &QProcess::readyReadStandardOutput, left);
        // The line is checked first, so an answer written just before the process ended or the
        // time ran out still counts.
        if (!process_.canReadLine() && (deadline.hasExpired() || process_.state() != QProcess::Running))
            co_return nlohmann::json{{"ok", false}, {"error", "no answer from the peer"}};
    }
    const QByteArray line = process_.readLine();
    // Parsing without exceptions turns a malformed line into a discarded value, which is no object
    // and so fails ok().
    co_return nlohmann::json::parse(line.toStdString(), nullptr, false);
}

nlohmann::json E2eePeer::run(nlohmann::json command)
{
    return awaitTask(this->command(std::move(command)));
}

::testing::AssertionResult ok(const nlohmann::json& answer)
{
    if (answer.is_object() && answer.value("ok", false))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "peer: " << answer.dump();
}

} // namespace tessaly::testing
