#pragma once

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace tessaly::testing {

// A loopback TCP relay in front of a server, so that a client signed in
// through it can be cut off: while cut, every connection is closed and new
// ones are dropped at once, as when the network is gone.
class SwitchableRelay {
public:
    explicit SwitchableRelay(QUrl target) : target_(std::move(target))
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* client = server_.nextPendingConnection())
                relay(client);
        });
    }

    QUrl url() const
    {
        QUrl url = target_;
        url.setPort(server_.serverPort());
        return url;
    }

    void setCut(bool cut)
    {
        cut_ = cut;
        if (!cut)
            return;
        // Guarded: aborting one socket may end its partner first.
        QList<QPointer<QTcpSocket>> sockets;
        for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>())
            sockets.append(socket);
        for (const QPointer<QTcpSocket>& socket : sockets)
            if (socket)
                socket->abort();
    }

private:
    void relay(QTcpSocket* client)
    {
        QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        if (cut_) {
            client->abort();
            return;
        }
        auto* upstream = new QTcpSocket(client);
        QObject::connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] {
            upstream->write(client->readAll());
        });
        QObject::connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] {
            client->write(upstream->readAll());
        });
        QObject::connect(upstream, &QTcpSocket::connected, client, [client, upstream] {
            upstream->write(client->readAll());
        });
        QObject::connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        QObject::connect(upstream, &QTcpSocket::errorOccurred, client, &QTcpSocket::abort);
        QObject::connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::abort);
        upstream->connectToHost(QHostAddress::LocalHost, quint16(target_.port()));
    }

    QUrl target_;
    QTcpServer server_;
    bool cut_ = false;
};

} // namespace tessaly::testing
