#include "devserver_process.h"

namespace tessaly::testing {

DevserverProcess::DevserverProcess()
{
    const QString program = QStringLiteral(TESSALY_DEVSERVER_PATH);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, {"--port", "0"});
    if (!process_.waitForStarted(10000)) {
        error_ = "cannot start " + program + ": " + process_.errorString();
        return;
    }
    // The first line is "devserver listening on <url>".
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(10000)) {
            error_ = "devserver printed no URL";
            return;
        }
    }
    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
    const QString prefix = "devserver listening on ";
    if (!line.startsWith(prefix)) {
        error_ = "unexpected first line: " + line;
        return;
    }
    url_ = QUrl(line.mid(prefix.size()));
}

DevserverProcess::~DevserverProcess()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

} // namespace tessaly::testing
