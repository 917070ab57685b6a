#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <chrono>
#include <memory>
#include <utility>

namespace tessaly::platform::http {

class CancelToken;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::chrono::milliseconds timeout{30000};
    // Optional; cancelling it aborts the request.
    std::shared_ptr<CancelToken> cancel;

    HttpRequest& header(QByteArray name, QByteArray value)
    {
        headers.append({std::move(name), std::move(value)});
        return *this;
    }
};

struct HttpResponse {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

} // namespace tessaly::platform::http
