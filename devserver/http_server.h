#pragma once

#include "devserver/http_parser.h"

#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <list>
#include <map>
#include <memory>
#include <vector>

class QTcpSocket;

namespace tessaly::devserver {

// What the HTTP layer serves.
class RequestHandler {
public:
    virtual ~RequestHandler() = default;
    virtual Reply handle(const HttpRequest& request) = 0;
    // Grows whenever something a waiting request may care about changed.
    virtual qint64 streamVersion() const = 0;
    // Called about once a second (expiring typing notices and such).
    virtual void tick() = 0;
    virtual qint64 bodyLimit(const QByteArray& path) const = 0;
};

// One-thread HTTP/1.1 server on loopback with keep-alive and long-polls.
class HttpServer : public QObject {
    Q_OBJECT
public:
    explicit HttpServer(RequestHandler& handler, QObject* parent = nullptr);
    ~HttpServer() override;

    bool listen(quint16 port);
    quint16 port() const { return server_.serverPort(); }

private:
    struct Connection {
        std::unique_ptr<HttpParser> parser;
        bool waiting = false;
        bool closing = false;
    };
    struct Waiter {
        quint64 id;
        QTcpSocket* socket;
        bool keepAlive;
        std::function<std::optional<HttpResponse>(bool)> poll;
        QTimer* timer;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void processBuffered(QTcpSocket* socket);
    void send(QTcpSocket* socket, const HttpResponse& response, bool keepAlive);
    void finishWaiter(quint64 id, bool timedOut);
    void wakeWaiters();
    void forget(QTcpSocket* socket);

    RequestHandler& handler_;
    QTcpServer server_;
    QTimer tick_;
    std::map<QTcpSocket*, Connection> connections_;
    std::list<Waiter> waiters_;
    qint64 seenVersion_ = 0;
    quint64 nextWaiterId_ = 1;
    bool waking_ = false;
};

} // namespace tessaly::devserver
