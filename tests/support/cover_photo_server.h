/*
 * Writes one small picture under seven file names into a temporary folder, serves that folder over
 * HTTP from a child process and publishes the base address through the environment. The port is
 * known only from the server's first output line, so files, process, address and variable are set
 * up in that order, and code under test must read the variable after construction.
 */
#pragma once

#include "tests/support/png_bytes.h"
#include "tests/support/server_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

namespace tessaly::testing {

// The organisation's cover photos served by python's web server on
// loopback, named as TESSALY_COVER_PHOTOS_URL for the test's lifetime.
class CoverPhotoServer {
public:
    CoverPhotoServer()
    {
        const QByteArray png = tessaly::testing::pngBytes({60, 30}, Qt::darkCyan);
        QStringList names{QStringLiteral("default.jpg")};
        for (int i = 1; i <= 6; ++i)
            names << QStringLiteral("preset-%1.jpg").arg(i);
        QDir().mkpath(folder_.filePath(QStringLiteral("covers")));
        for (const QString& name : names) {
            QFile file(folder_.filePath(QStringLiteral("covers/") + name));
            if (file.open(QIODevice::WriteOnly))
                file.write(png);
        }
        // Port 0 lets the system pick a free port, and -u stops python from buffering the line
        // that names it.
        server_.emplace(QStringLiteral("/usr/bin/python3"),
                        QStringList{QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                    QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                    QStringLiteral("--directory"), folder_.path()});
        // "Serving HTTP on 127.0.0.1 port 40123 (http://127.0.0.1:40123/) ..."
        const QString line = QString::fromUtf8(server_->firstLine());
        // Takes what follows " port " up to the next space, 40123 in the example; a line without
        // that text gives an empty port.
        const QString port = line.section(QStringLiteral(" port "), 1).section(u' ', 0, 0);
        base_ = QStringLiteral("http://127.0.0.1:") + port + QStringLiteral("/covers");
        qputenv("TESSALY_COVER_PHOTOS_URL", base_.toUtf8());
    }
    ~CoverPhotoServer() { qunsetenv("TESSALY_COVER_PHOTOS_URL"); }

    const QString& base() const { return base_; }
    // With an empty port the base ends in ":/covers"; with a real one it ends in, say,
    // ":40123/covers".
    bool started() const { return !base_.endsWith(QStringLiteral(":/covers")); }

private:
    // Declared before server_, so it is destroyed after it and the folder outlasts the server
    // object.
    QTemporaryDir folder_;
    std::optional<tessaly::testing::ServerProcess> server_;
    QString base_;
};

} // namespace tessaly::testing
