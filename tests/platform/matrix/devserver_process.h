#pragma once

#include <QProcess>
#include <QUrl>

namespace tessaly::testing {

// Starts the devserver executable on a free port and reads its URL from the first
// line it prints; the server is ended when this object goes.
class DevserverProcess {
public:
    DevserverProcess();
    ~DevserverProcess();
    DevserverProcess(const DevserverProcess&) = delete;
    DevserverProcess& operator=(const DevserverProcess&) = delete;

    // Empty when the server did not start; error() says why.
    const QUrl& url() const { return url_; }
    const QString& error() const { return error_; }

private:
    QProcess process_;
    QUrl url_;
    QString error_;
};

} // namespace tessaly::testing
