#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QUrl>
#include <functional>
#include <optional>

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

signals:
    void requestReceived();

private:
    void onConnection();

    QTcpServer server_;
    Handler handler_;
    QList<StubRequest> requests_;
};

} // namespace tessaly::testing
