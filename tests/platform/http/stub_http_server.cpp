#include "stub_http_server.h"

#include <QTcpSocket>

namespace tessaly::testing {
namespace {

// Parses a complete request from the front of buffer; nullopt while incomplete.
std::optional<StubRequest> parseRequest(const QByteArray& buffer)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    StubRequest request;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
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
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const std::optional<StubRequest> request = parseRequest(*buffer);
            if (!request)
                return;
            buffer->clear();
            requests_.append(*request);
            const std::optional<StubResponse> response = handler_(*request);
            emit requestReceived();
            if (!response)
                return;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(response->status) + " "
                + reasonPhrase(response->status) + "\r\nContent-Type: " + response->contentType
                + "\r\nContent-Length: " + QByteArray::number(response->body.size())
                + "\r\nConnection: close\r\n\r\n" + response->body;
            socket->write(out);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

} // namespace tessaly::testing
