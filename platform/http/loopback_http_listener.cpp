#include "platform/http/loopback_http_listener.h"

#include <QCoroSignal>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace tessaly::platform::http {
namespace {

// A request whose header block does not fit is not one this listener serves.
constexpr qsizetype kMaxHeaderBytes = 16 * 1024;

// A status without a phrase here still yields a well-formed line: 302 gives "HTTP/1.1 302 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 410: return "Gone";
    default: return "Status";
    }
}

// The value of a header, matched without regard to case; empty when it is missing.
QByteArray headerValue(const QByteArray& headerBlock, const QByteArray& name)
{
    const QList<QByteArray> lines = headerBlock.split('\n');
    // Starts at 1 to skip the request line. Splitting at "\n" leaves a "\r" on each line, which
    // trimmed() removes from the value.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0 && lines[i].left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return lines[i].mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

LoopbackHttpExchange::LoopbackHttpExchange(QTcpSocket* socket, std::chrono::milliseconds readTimeout, QObject* parent)
    : QObject(parent), socket_(socket)
{
    // The socket arrives as a child of the server; from here on it is deleted together with the
    // exchange.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &LoopbackHttpExchange::readAvailable);
    connect(socket, &QTcpSocket::disconnected, this, &LoopbackHttpExchange::end);
    // A connection that never completes its request would otherwise hold its place until the flow ends.
    QTimer::singleShot(readTimeout, this, [this] {
        // Once the header block is read the timer has no effect, so the receiver may take longer
        // than readTimeout to answer.
        if (!read_)
            abort();
    });
}

std::optional<QString> LoopbackHttpExchange::queryValue(const QString& key) const
{
    // "?code" holds the key with an empty value and yields an empty string, not nothing.
    if (!query_.hasQueryItem(key))
        return std::nullopt;
    return query_.queryItemValue(key, QUrl::FullyDecoded);
}

void LoopbackHttpExchange::readAvailable()
{
    if (!socket_)
        return;
    // Whatever follows the header block is drained so that closing sends no reset.
    const QByteArray incoming = socket_->readAll();
    if (read_)
        return;
    buffer_ += incoming;
    // The whole buffer is searched, not just the new bytes, so that a blank line split over two
    // reads is found.
    const qsizetype headerEnd = buffer_.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (buffer_.size() > kMaxHeaderBytes)
            abort();
        return;
    }
    // Set before parsing: it disarms the time-out and makes later reads drain only, so a
    // connection carries one request at most.
    read_ = true;
    // With the last line's end, so that every line of it, the request line too, ends in CRLF.
    const QByteArray headerBlock = buffer_.left(headerEnd + 2);
    buffer_.clear();
    // A malformed request line gets no answer at all, while a well-formed request that is not
    // served gets a status.
    if (!parseRequestLine(headerBlock.left(headerBlock.indexOf("\r\n")))) {
        abort();
        return;
    }
    if (const int status = refusal(headerBlock)) {
        refuse(status);
        return;
    }
    Q_EMIT requestRead();
}

int LoopbackHttpExchange::refusal(const QByteArray& headerBlock) const
{
    if (method_ != "GET")
        return 405;
    // Another name for this address is what a page that rebinds its own name would send.
    const QByteArray own = "127.0.0.1:" + QByteArray::number(socket_->localPort());
    return headerValue(headerBlock, "host") == own ? 0 : 400;
}

void LoopbackHttpExchange::refuse(int status)
{
    socket_->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status)
                   + "\r\nconnection: close\r\ncontent-length: 0\r\n\r\n");
    // Unlike abort, this lets the bytes just written leave before the connection closes.
    socket_->disconnectFromHost();
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        end();
}

bool LoopbackHttpExchange::parseRequestLine(const QByteArray& line)
{
    // "GET /cb?code=a+b HTTP/1.1" gives the path "/cb" and the query "code=a%20b", which
    // queryValue decodes to "a b". A plus sent as "%2B" is not touched by the replacement and
    // stays a plus.
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || parts[0].isEmpty() || !parts[1].startsWith('/'))
        return false;
    method_ = parts[0];
    const QByteArray& target = parts[1];
    const qsizetype mark = target.indexOf('?');
    path_ = QString::fromLatin1(mark < 0 ? target : target.left(mark));
    // Form encoding: "+" stands for a blank.
    QByteArray query = mark < 0 ? QByteArray() : target.mid(mark + 1);
    query.replace('+', "%20");
    query_ = QUrlQuery(QString::fromLatin1(query));
    return true;
}

QCoro::Task<void> LoopbackHttpExchange::respond(int status, QByteArray contentType, HeaderList headers, QByteArray body)
{
    if (!socket_ || ended_)
        co_return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    head += "connection: close\r\ncontent-type: " + contentType + "\r\ncontent-length: "
        + QByteArray::number(body.size()) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    socket_->write(head + "\r\n" + body);
    socket_->disconnectFromHost();
    // The close may already have finished inside disconnectFromHost; waiting for ended after it
    // was raised would never complete.
    if (!ended_ && socket_ && socket_->state() != QAbstractSocket::UnconnectedState)
        co_await qCoro(this, &LoopbackHttpExchange::ended);
    end();
}

void LoopbackHttpExchange::abort()
{
    if (socket_) {
        // An answer already written still goes out; only then is the connection dropped.
        socket_->flush();
        socket_->abort();
    }
    end();
}

void LoopbackHttpExchange::end()
{
    // The flag is set before the signal, so code that the signal runs can call end or abort again
    // without a second ended.
    if (std::exchange(ended_, true))
        return;
    Q_EMIT ended();
    deleteLater();
}

LoopbackHttpListener::LoopbackHttpListener(QObject* parent, std::chrono::milliseconds readTimeout)
    : QObject(parent), server_(new QTcpServer(this)), readTimeout_(readTimeout)
{
    connect(server_, &QTcpServer::newConnection, this, &LoopbackHttpListener::acceptPending);
}

LoopbackHttpListener::~LoopbackHttpListener()
{
    // Runs while the members still exist, because each aborted exchange calls back into
    // exchanges_.
    close();
}

bool LoopbackHttpListener::listen(quint16 port)
{
    return server_->listen(QHostAddress::LocalHost, port);
}

quint16 LoopbackHttpListener::port() const
{
    return server_->serverPort();
}

QString LoopbackHttpListener::errorString() const
{
    return server_->errorString();
}

void LoopbackHttpListener::close()
{
    server_->close();
    // The list is moved out first: abort raises ended, whose handler removes entries from
    // exchanges_ and would disturb this loop.
    const auto open = std::exchange(exchanges_, {});
    for (const auto& exchange : open) {
        if (exchange)
            exchange->abort();
    }
}

void LoopbackHttpListener::acceptPending()
{
    // One newConnection signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        if (exchanges_.size() >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* exchange = new LoopbackHttpExchange(socket, readTimeout_, this);
        exchanges_.append(exchange);
        connect(exchange, &LoopbackHttpExchange::requestRead, this, [this, exchange] { Q_EMIT requestReceived(exchange); });
        connect(exchange, &LoopbackHttpExchange::ended, this,
                [this, exchange] { exchanges_.removeAll(QPointer<LoopbackHttpExchange>(exchange)); });
    }
}

} // namespace tessaly::platform::http
