/*
 * Serves scripted HTTP answers on the loopback interface, driven by socket signals in the event
 * loop of its thread. Each connection gathers bytes in its own buffer until parseRequest() finds a
 * whole request; the handler then chooses the answer, respond() writes the head and writeBody()
 * sends the body, in timed pieces if asked. How the body ends decides whether the connection is
 * closed or left open.
 */
#include "stub_http_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace tessaly::testing {
namespace {

// Parses a complete request from the front of buffer; nullopt while incomplete.
std::optional<StubRequest> parseRequest(const QByteArray& buffer)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // Splitting at '\n' leaves a '\r' on each line, which trimmed() removes.
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    StubRequest request;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines without a name before the colon are skipped; a repeated header keeps its last
        // value.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // No Content-Length counts as 0, so a GET is complete at the blank line. With headerEnd at 50
    // and a length of 9, 63 bytes are needed.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return std::nullopt;
    request.body = buffer.mid(headerEnd + 4, length);
    return request;
}

QByteArray reasonPhrase(int status)
{
    return status < 300 ? "OK" : "Error";
}

} // namespace

StubHttpServer::StubHttpServer(Handler handler) : handler_(std::move(handler))
{
    // Port 0 lets the system pick a free one, which url() reads back.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &StubHttpServer::onConnection);
}

QUrl StubHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()));
}

void StubHttpServer::onConnection()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        ++openConnections_;
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const std::optional<StubRequest> request = parseRequest(*buffer);
            if (!request)
                return;
            buffer->clear();
            requests_.append(*request);
            const std::optional<StubResponse> response = handler_(*request);
            // Emitted after the request is recorded and before any answer is written, so a slot
            // can still act on an unanswered request.
            emit requestReceived();
            if (response)
                respond(socket, *response);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --openConnections_;
            // Deferred, because this runs inside a signal of the same socket.
            socket->deleteLater();
            emit connectionClosed();
        });
    }
}

void StubHttpServer::respond(QTcpSocket* socket, const StubResponse& response)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " " + reasonPhrase(response.status)
        + "\r\nContent-Type: " + response.contentType + "\r\nConnection: close\r\n";
    if (response.declaresLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    socket->write(head + "\r\n");
    writeBody(socket, response, 0);
}

void StubHttpServer::writeBody(QTcpSocket* socket, const StubResponse& response, qsizetype offset)
{
    // A body of 10 with chunkSize 4 goes out from offsets 0, 4 and 8 as 4, 4 and 2 bytes. With
    // chunkSize 0 a single write covers everything up to end.
    const qsizetype end = response.stopAfter.value_or(response.body.size());
    const qsizetype size = response.chunkSize > 0 ? response.chunkSize : end;
    const qsizetype next = std::min(end, offset + size);
    socket->write(response.body.mid(offset, next - offset));
    if (next < end) {
        // The lambda copies the response, since the reference may be gone when the timer fires.
        // With the socket as context, the timer is dropped if the socket is deleted first.
        QTimer::singleShot(response.chunkDelay, socket,
                           [this, socket, response, next] { writeBody(socket, response, next); });
        return;
    }
    // disconnectFromHost() still sends what is waiting to be written before it closes.
    if (!response.stopAfter || response.closeWhenStopped)
        socket->disconnectFromHost();
}

} // namespace tessaly::testing
