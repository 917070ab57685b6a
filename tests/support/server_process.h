#pragma once

#include "tests/support/await_ceiling.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

namespace tessaly::testing {

// Starts a long-running program (a server), waits for its first line of
// standard output and ends it when destroyed.
class ServerProcess {
public:
    ServerProcess(const QString& program, const QStringList& arguments,
                  std::chrono::milliseconds startTimeout = kAwaitCeiling);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Empty when the program did not start or printed nothing in time.
    const QByteArray& firstLine() const { return firstLine_; }

    // Stops the program where it is (SIGSTOP): it keeps its sockets but answers
    // nothing, as a frozen server does, until thaw().
    void freeze();
    void thaw();

private:
    QProcess process_;
    QByteArray firstLine_;
};

} // namespace tessaly::testing
