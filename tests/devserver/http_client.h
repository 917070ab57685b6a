#pragma once

#include "tests/support/await_ceiling.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QTcpSocket>

#include <map>
#include <optional>

namespace tessaly::devserver::testing {

using Json = nlohmann::ordered_json;

struct HttpResult {
    int status = 0;
    std::map<QByteArray, QByteArray> headers;
    QByteArray body;

    Json json() const { return Json::parse(body.begin(), body.end(), nullptr, false); }
    std::string errcode() const { return json().value("errcode", ""); }
};

// A blocking HTTP/1.1 connection to 127.0.0.1 for driving the server with
// exact bytes, including malformed ones.
class HttpConnection {
public:
    explicit HttpConnection(quint16 port);

    bool sendRaw(const QByteArray& bytes);
    // One response; nullopt when none arrives in time or the stream is bad.
    std::optional<HttpResult> readResponse(int timeoutMs = tessaly::testing::kAwaitCeilingMs);
    bool isOpen() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    static QByteArray buildRequest(const QByteArray& method, const QByteArray& target, const QByteArray& body,
                                   const std::string& token, const QByteArray& contentType = "application/json");

private:
    bool readMore(int timeoutMs);

    QTcpSocket socket_;
    QByteArray buffer_;
};

} // namespace tessaly::devserver::testing
