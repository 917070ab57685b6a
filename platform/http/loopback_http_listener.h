#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrlQuery>

#include <chrono>
#include <optional>

#include <QCoroTask>

class QTcpServer;
class QTcpSocket;

namespace tessaly::platform::http {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request on the loopback listener: its request line, read once the
// header block has arrived, and a single answer after which the connection
// closes. Only a GET whose Host names the listener's own address is handed
// on; anything else is answered here. Of the other headers and the body
// nothing is interpreted.
class LoopbackHttpExchange : public QObject {
    Q_OBJECT
public:
    // The connection is dropped when no whole header block came within readTimeout.
    LoopbackHttpExchange(QTcpSocket* socket, std::chrono::milliseconds readTimeout, QObject* parent = nullptr);

    const QByteArray& method() const { return method_; }
    // The path as sent, without the query.
    const QString& path() const { return path_; }
    // The form-decoded value of a query key; nothing when the key is missing.
    std::optional<QString> queryValue(const QString& key) const;

    // Writes the answer with "Connection: close" and completes once the
    // connection is closed (or was dropped); errors of the close are ignored.
    QCoro::Task<void> respond(int status, QByteArray contentType, HeaderList headers, QByteArray body);
    // Drops the connection at once; of an answer only what was already written goes out.
    void abort();

Q_SIGNALS:
    void requestRead();
    void ended();

private:
    void readAvailable();
    bool parseRequestLine(const QByteArray& line);
    // The status that refuses the request, or 0 when it is served.
    int refusal(const QByteArray& headerBlock) const;
    void refuse(int status);
    void end();

    QPointer<QTcpSocket> socket_;
    QByteArray buffer_;
    QByteArray method_;
    QString path_;
    QUrlQuery query_;
    bool read_ = false;
    bool ended_ = false;
};

// A listener on 127.0.0.1 at a port the operating system chooses, handing
// each request over as it arrives until it is closed. It holds a few
// connections at once; one more is closed as it arrives.
class LoopbackHttpListener : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxConnections = 8;
    static constexpr std::chrono::milliseconds kReadTimeout{5000};

    explicit LoopbackHttpListener(QObject* parent = nullptr, std::chrono::milliseconds readTimeout = kReadTimeout);
    ~LoopbackHttpListener() override;

    // False when the address cannot be bound; errorString() says why.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QString errorString() const;
    // Forceful: stops listening and drops every open connection.
    void close();

Q_SIGNALS:
    // The exchange belongs to the listener and is deleted after it ended.
    void requestReceived(tessaly::platform::http::LoopbackHttpExchange* exchange);

private:
    void acceptPending();

    QTcpServer* server_;
    std::chrono::milliseconds readTimeout_;
    QList<QPointer<LoopbackHttpExchange>> exchanges_;
};

} // namespace tessaly::platform::http
