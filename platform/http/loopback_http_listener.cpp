#include "platform/http/loopback_http_listener.h"

#include <QCoroSignal>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace tessaly::platform::http {
namespace {

// A request whose header block does not fit is not one this listener serves.
constexpr qsizetype kMaxHeaderBytes = 16 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 410: return "Gone";
    default: return "Status";
    }
}

} // namespace

LoopbackHttpExchange::LoopbackHttpExchange(QTcpSocket* socket, QObject* parent) : QObject(parent), socket_(socket)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &LoopbackHttpExchange::readAvailable);
    connect(socket, &QTcpSocket::disconnected, this, &LoopbackHttpExchange::end);
}

std::optional<QString> LoopbackHttpExchange::queryValue(const QString& key) const
{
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
    const qsizetype headerEnd = buffer_.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (buffer_.size() > kMaxHeaderBytes)
            abort();
        return;
    }
    read_ = true;
    const QByteArray line = buffer_.left(buffer_.indexOf("\r\n"));
    buffer_.clear();
    if (!parseRequestLine(line)) {
        abort();
        return;
    }
    Q_EMIT requestRead();
}

bool LoopbackHttpExchange::parseRequestLine(const QByteArray& line)
{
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
    if (std::exchange(ended_, true))
        return;
    Q_EMIT ended();
    deleteLater();
}

LoopbackHttpListener::LoopbackHttpListener(QObject* parent) : QObject(parent), server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, &LoopbackHttpListener::acceptPending);
}

LoopbackHttpListener::~LoopbackHttpListener()
{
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
    const auto open = std::exchange(exchanges_, {});
    for (const auto& exchange : open) {
        if (exchange)
            exchange->abort();
    }
}

void LoopbackHttpListener::acceptPending()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        auto* exchange = new LoopbackHttpExchange(socket, this);
        exchanges_.append(exchange);
        connect(exchange, &LoopbackHttpExchange::requestRead, this, [this, exchange] { Q_EMIT requestReceived(exchange); });
        connect(exchange, &LoopbackHttpExchange::ended, this,
                [this, exchange] { exchanges_.removeAll(QPointer<LoopbackHttpExchange>(exchange)); });
    }
}

} // namespace tessaly::platform::http
