#pragma once

#include "platform/http/http_headers.h"

#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class QIODevice;

namespace tessaly::platform::http {

class CancelToken;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // Limits the wait for the answer's headers and then every gap in its body.
    // Absent: the transport's default.
    std::optional<std::chrono::milliseconds> timeout;
    // Optional; cancelling it aborts the request.
    std::shared_ptr<CancelToken> cancel;
    // Set: the body of a 2xx answer is written here as it arrives and
    // HttpResponse::body stays empty. A failed write cancels the request.
    QIODevice* bodySink = nullptr;
    // Set: a longer body, declared or received, ends the request (TooLarge).
    std::optional<qint64> maxBodyBytes;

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
    HttpHeaders headers;

    std::optional<QByteArray> header(QByteArrayView name) const { return findHeader(headers, name); }
};

} // namespace tessaly::platform::http
