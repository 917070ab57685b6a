#include "devserver_process.h"

namespace tessaly::testing {

DevserverProcess::DevserverProcess(const QStringList& extraArguments)
    : server_(QStringLiteral(TESSALY_DEVSERVER_PATH), QStringList{QStringLiteral("--port"), QStringLiteral("0")} + extraArguments)
{
    const QString line = QString::fromUtf8(server_.firstLine());
    const QString prefix = QStringLiteral("devserver listening on ");
    if (line.isEmpty())
        error_ = QStringLiteral("devserver did not start or printed no URL");
    else if (!line.startsWith(prefix))
        error_ = QStringLiteral("unexpected first line: ") + line;
    else
        url_ = QUrl(line.mid(prefix.size()));
}

} // namespace tessaly::testing
