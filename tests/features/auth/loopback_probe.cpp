/*
 * Implements a minimal HTTP client for the listener tests, which reads one answer per connection
 * until the peer closes. probe() builds its text with probeRequest and passes the collected bytes
 * to parseReply; both are also usable alone. connectionRefused is the exception to the awaiting
 * style, as it blocks the thread.
 */
#include "tests/features/auth/loopback_probe.h"

#include <QCoroAbstractSocket>
#include <QHostAddress>
#include <QTcpSocket>

namespace tessaly::testing {

QByteArray probeRequest(const QUrl& url)
{
    return "GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\nHost: "
        + url.authority().toUtf8() + "\r\nUser-Agent: probe\r\n\r\n";
}

ProbeReply parseReply(const QByteArray& raw)
{
    ProbeReply reply;
    reply.connected = true;
    const qsizetype headerEnd = raw.indexOf("\r\n\r\n");
    // Connected stays true and status 0, which tells a dropped connection from one that was never
    // made.
    if (headerEnd < 0)
        return reply;
    // Splitting at the line feed leaves a carriage return on each line; the trimmed() calls remove
    // it.
    const QList<QByteArray> lines = raw.left(headerEnd).split('\n');
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    // "HTTP/1.1 404 Not Found" gives 404. A missing or non-numeric second word gives 0.
    reply.status = statusLine.value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines without a name before the colon are skipped. A repeated header keeps its last
        // value.
        if (colon > 0)
            reply.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    reply.body = raw.mid(headerEnd + 4);
    return reply;
}

QCoro::Task<ProbeReply> probe(QUrl url)
{
    QTcpSocket socket;
    const bool connected =
        co_await qCoro(socket).connectToHost(QHostAddress(url.host()), quint16(url.port()), QIODevice::ReadWrite,
                                             std::chrono::seconds(5));
    if (!connected)
        co_return ProbeReply{};
    QByteArray raw;
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { raw += socket.readAll(); });
    socket.write(probeRequest(url));
    co_await qCoro(socket).waitForDisconnected(std::chrono::seconds(5));
    raw += socket.readAll();
    co_return parseReply(raw);
}

bool connectionRefused(quint16 port)
{
    // Nothing in this process serves the port any more, so blocking is safe.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // A timeout also fails the wait, so the error code is needed to tell a refusal from silence.
    return !socket.waitForConnected(2000) && socket.error() == QAbstractSocket::ConnectionRefusedError;
}

} // namespace tessaly::testing
