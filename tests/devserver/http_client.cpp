#include "tests/devserver/http_client.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>

namespace tessaly::devserver::testing {

HttpConnection::HttpConnection(quint16 port)
{
    socket_.connectToHost(QHostAddress::LocalHost, port);
    socket_.waitForConnected(tessaly::testing::kAwaitCeilingMs);
}

bool HttpConnection::sendRaw(const QByteArray& bytes)
{
    if (socket_.write(bytes) != bytes.size())
        return false;
    while (socket_.bytesToWrite() > 0) {
        if (!socket_.waitForBytesWritten(tessaly::testing::kAwaitCeilingMs))
            return false;
    }
    return true;
}

bool HttpConnection::readMore(int timeoutMs)
{
    if (socket_.bytesAvailable() == 0 && !socket_.waitForReadyRead(timeoutMs))
        return false;
    buffer_ += socket_.readAll();
    return true;
}

std::optional<HttpResult> HttpConnection::readResponse(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype headEnd = buffer_.indexOf("\r\n\r\n");
    while (headEnd < 0) {
        if (deadline.hasExpired() || !readMore(static_cast<int>(deadline.remainingTime())))
            return std::nullopt;
        headEnd = buffer_.indexOf("\r\n\r\n");
    }
    HttpResult result;
    const QList<QByteArray> lines = buffer_.left(headEnd).split('\n');
    const QList<QByteArray> statusLine = lines.front().split(' ');
    if (statusLine.size() < 2)
        return std::nullopt;
    result.status = statusLine[1].toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            result.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
    }
    const qsizetype length = result.headers["content-length"].toLongLong();
    while (buffer_.size() < headEnd + 4 + length) {
        if (deadline.hasExpired() || !readMore(static_cast<int>(deadline.remainingTime())))
            return std::nullopt;
    }
    result.body = buffer_.mid(headEnd + 4, length);
    buffer_.remove(0, headEnd + 4 + length);
    return result;
}

QByteArray HttpConnection::buildRequest(const QByteArray& method, const QByteArray& target, const QByteArray& body,
                                        const std::string& token, const QByteArray& contentType)
{
    QByteArray out = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.empty())
        out += "Authorization: Bearer " + QByteArray::fromStdString(token) + "\r\n";
    if (!body.isEmpty() || method == "POST" || method == "PUT")
        out += "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

} // namespace tessaly::devserver::testing
