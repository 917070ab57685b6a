#pragma once

#include "tests/support/next_signal.h"

#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>

namespace tessaly::testing {

// The port of the organisation's relay and first STUN server: the fixed ICE
// servers name it, and an unanswered STUN request there would be refused by
// the kernel, which costs libnice the socket its relay requests share.
inline constexpr int kRelayPort = 3478;

// coturn on a loopback port with time-limited credentials (its REST scheme).
class Coturn {
public:
    explicit Coturn(int port) : port_(port)
    {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(program(), {QStringLiteral("-n"), QStringLiteral("-v"), QStringLiteral("--listening-ip=127.0.0.1"),
                                   QStringLiteral("--relay-ip=127.0.0.1"),
                                   QStringLiteral("--listening-port=%1").arg(port),
                                   QStringLiteral("--use-auth-secret"),
                                   QStringLiteral("--static-auth-secret=") + QString::fromLatin1(kSharedSecret),
                                   QStringLiteral("--realm=tessaly.test"), QStringLiteral("--no-tls"),
                                   QStringLiteral("--no-dtls"), QStringLiteral("--no-cli"),
                                   QStringLiteral("--log-file=stdout"), QStringLiteral("--simple-log"),
                                   QStringLiteral("--allow-loopback-peers"),
                                   QStringLiteral("--pidfile=") + dir_.filePath(QStringLiteral("turnserver.pid"))});
        const QByteArray listening = QStringLiteral("UDP listener opened on: 127.0.0.1:%1").arg(port).toLatin1();
        waitUntil(&process_, &QProcess::readyRead, [this, &listening] {
            output_ += process_.readAll();
            return output_.contains(listening) || process_.state() == QProcess::NotRunning;
        });
        ready_ = output_.contains(listening);
    }
    ~Coturn()
    {
        process_.kill();
        process_.waitForFinished();
    }
    Coturn(const Coturn&) = delete;
    Coturn& operator=(const Coturn&) = delete;

    static QString program() { return QStringLiteral("/usr/bin/turnserver"); }
    static bool installed() { return QFileInfo::exists(program()); }
    static bool portFree(int port)
    {
        QUdpSocket socket;
        return socket.bind(QHostAddress::LocalHost, quint16(port));
    }

    bool ready() const { return ready_; }
    QString uri() const { return QStringLiteral("turn:127.0.0.1:%1?transport=udp").arg(port_); }
    // The REST scheme's password of a user name: base64 of its HMAC-SHA1 under the shared secret.
    static QString passwordFor(const QString& username)
    {
        return QString::fromLatin1(
            QMessageAuthenticationCode::hash(username.toUtf8(), kSharedSecret, QCryptographicHash::Sha1).toBase64());
    }

private:
    static constexpr const char* kSharedSecret = "relay-shared-secret-71c2";

    QTemporaryDir dir_;
    QProcess process_;
    QByteArray output_;
    int port_;
    bool ready_ = false;
};

} // namespace tessaly::testing
