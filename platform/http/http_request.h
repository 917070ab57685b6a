#pragma once

#include "platform/http/http_headers.h"

#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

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
    // A longer answer body is cut off and the request fails. Absent: no limit.
    std::optional<qint64> maxBodyBytes;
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
    HttpHeaders headers;

    std::optional<QByteArray> header(QByteArrayView name) const { return findHeader(headers, name); }
};

} // namespace tessaly::platform::http
