#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace tessaly::testing {

// A loopback web server that answers every request with one JSON document,
// standing in for a homeserver's discovery document.
class WellKnownServer {
public:
    explicit WellKnownServer(QByteArray document) : document_(std::move(document))
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    // "127.0.0.1:<port>", the server name discovery is given.
    QString serverName() const { return QStringLiteral("127.0.0.1:") + QString::number(server_.serverPort()); }

private:
    void serve(QTcpSocket* socket)
    {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            request_ += socket->readAll();
            if (!request_.contains("\r\n\r\n"))
                return;
            request_.clear();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                          + QByteArray::number(document_.size()) + "\r\n\r\n" + document_);
            socket->disconnectFromHost();
        });
    }

    QByteArray document_;
    QByteArray request_;
    QTcpServer server_;
};

} // namespace tessaly::testing
