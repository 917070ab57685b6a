#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace tessaly::testing {

struct StubRequest {
    QByteArray method;
    // Path and query exactly as sent (still percent-encoded).
    QByteArray target;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct StubResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<std::pair<QByteArray, QByteArray>> headers; // besides the standard ones
    // The body goes out in pieces of chunkSize bytes, chunkDelay apart (0: at once).
    qsizetype chunkSize = 0;
    std::chrono::milliseconds chunkDelay{0};
    // Sending stops after this many body bytes although Content-Length
    // promises all of them; the connection is then held open (a stalled
    // body) or closed (a cut-off body).
    std::optional<qsizetype> stopAfter;
    bool closeWhenStopped = false;
    // False: no Content-Length, the closed connection ends the body.
    bool declaresLength = true;
};

// A loopback HTTP/1.1 server answering each request through a handler. A
// handler returning nullopt leaves the request unanswered (for time-outs).
class StubHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<std::optional<StubResponse>(const StubRequest&)>;

    explicit StubHttpServer(Handler handler);

    QUrl url() const;
    const QList<StubRequest>& requests() const { return requests_; }
    int openConnections() const { return openConnections_; }

signals:
    void requestReceived();
    void connectionClosed();

private:
    void onConnection();
    void respond(QTcpSocket* socket, const StubResponse& response);
    void writeBody(QTcpSocket* socket, const StubResponse& response, qsizetype offset);

    QTcpServer server_;
    Handler handler_;
    QList<StubRequest> requests_;
    int openConnections_ = 0;
};

} // namespace tessaly::testing
