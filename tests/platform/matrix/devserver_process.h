#pragma once

#include "tests/support/server_process.h"

#include <QStringList>
#include <QUrl>

namespace tessaly::testing {

// The devserver executable on a free port, with the URL from its first line;
// the server is ended when this object goes.
class DevserverProcess {
public:
    // Extra command-line flags, e.g. {"--registration-token", "t"}.
    explicit DevserverProcess(const QStringList& extraArguments = {});

    // Empty when the server did not start; error() says why.
    const QUrl& url() const { return url_; }
    const QString& error() const { return error_; }
    // The server stopped in its tracks, answering nothing, and going on again.
    void freeze() { server_.freeze(); }
    void thaw() { server_.thaw(); }

private:
    ServerProcess server_;
    QUrl url_;
    QString error_;
};

} // namespace tessaly::testing
