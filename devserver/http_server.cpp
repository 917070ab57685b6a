#include "devserver/http_server.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>

namespace tessaly::devserver {
namespace {

constexpr qsizetype kMaxBufferedBytes = 64LL * 1024 * 1024;

} // namespace

HttpServer::HttpServer(RequestHandler& handler, QObject* parent) : QObject(parent), handler_(handler)
{
    connect(&server_, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
    tick_.setInterval(1000);
    connect(&tick_, &QTimer::timeout, this, [this] {
        handler_.tick();
        wakeWaiters();
    });
    seenVersion_ = handler_.streamVersion();
}

HttpServer::~HttpServer()
{
    // Sockets must not call back into members that are being destroyed.
    for (auto& [socket, connection] : connections_) {
        socket->disconnect(this);
        delete socket;
    }
    connections_.clear();
}

bool HttpServer::listen(quint16 port)
{
    if (!server_.listen(QHostAddress::LocalHost, port))
        return false;
    tick_.start();
    return true;
}

void HttpServer::onNewConnection()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        Connection connection;
        connection.parser = std::make_unique<HttpParser>(
            [this](const QByteArray& path) { return handler_.bodyLimit(path); });
        connections_.emplace(socket, std::move(connection));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
    }
}

void HttpServer::forget(QTcpSocket* socket)
{
    for (auto it = waiters_.begin(); it != waiters_.end();) {
        if (it->socket == socket) {
            it->timer->deleteLater();
            it = waiters_.erase(it);
        } else {
            ++it;
        }
    }
    if (connections_.erase(socket) > 0)
        socket->deleteLater();
}

void HttpServer::onReadyRead(QTcpSocket* socket)
{
    const auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    it->second.parser->feed(socket->readAll());
    // Pipelined data piling up behind a long-poll must not grow without end.
    if (it->second.parser->bufferedBytes() > kMaxBufferedBytes) {
        socket->abort();
        return;
    }
    processBuffered(socket);
}

void HttpServer::processBuffered(QTcpSocket* socket)
{
    for (;;) {
        const auto it = connections_.find(socket);
        if (it == connections_.end() || it->second.waiting || it->second.closing)
            return;
        HttpParser& parser = *it->second.parser;
        std::optional<HttpRequest> request = parser.next();
        if (!request) {
            if (parser.error()) {
                HttpResponse response = HttpResponse::error(*parser.error());
                response.closeConnection = true;
                send(socket, response, false);
            }
            return;
        }
        Reply reply = handler_.handle(*request);
        if (reply.poll && reply.waitMs > 0) {
            it->second.waiting = true;
            const quint64 id = nextWaiterId_++;
            auto* timer = new QTimer(this);
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, this, [this, id] { finishWaiter(id, true); });
            waiters_.push_back(Waiter{id, socket, request->keepAlive, std::move(reply.poll), timer});
            timer->start(reply.waitMs);
        } else {
            send(socket, reply.response, request->keepAlive);
        }
        wakeWaiters();
    }
}

void HttpServer::finishWaiter(quint64 id, bool timedOut)
{
    const auto it = std::find_if(waiters_.begin(), waiters_.end(), [id](const Waiter& w) { return w.id == id; });
    if (it == waiters_.end())
        return;
    std::optional<HttpResponse> response = it->poll(timedOut);
    if (!response)
        return;
    QTcpSocket* socket = it->socket;
    const bool keepAlive = it->keepAlive;
    it->timer->deleteLater();
    waiters_.erase(it);
    const auto connection = connections_.find(socket);
    if (connection == connections_.end())
        return;
    connection->second.waiting = false;
    send(socket, *response, keepAlive);
    processBuffered(socket);
}

void HttpServer::wakeWaiters()
{
    // Answering a waiter runs queued requests, which may wake others again.
    if (waking_)
        return;
    waking_ = true;
    while (handler_.streamVersion() != seenVersion_) {
        seenVersion_ = handler_.streamVersion();
        std::vector<quint64> ids;
        for (const Waiter& waiter : waiters_)
            ids.push_back(waiter.id);
        for (quint64 id : ids)
            finishWaiter(id, false);
    }
    waking_ = false;
}

void HttpServer::send(QTcpSocket* socket, const HttpResponse& response, bool keepAlive)
{
    if (!response.dropConnection)
        socket->write(serializeResponse(response, keepAlive));
    if (response.dropConnection) {
        const auto it = connections_.find(socket);
        if (it != connections_.end())
            it->second.closing = true;
        socket->abort();
    } else if (!keepAlive || response.closeConnection) {
        const auto it = connections_.find(socket);
        if (it != connections_.end())
            it->second.closing = true;
        socket->disconnectFromHost();
    }
}

} // namespace tessaly::devserver
