#pragma once

#include "platform/http/http_request.h"

#include <QCoroTask>
#include <QNetworkAccessManager>

namespace tessaly::platform::http {

// Runs requests on one QNetworkAccessManager. Any answer other than 2xx,
// a time-out or a cancellation is raised as HttpError.
class HttpClient {
public:
    HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    QCoro::Task<HttpResponse> send(HttpRequest request);

private:
    QNetworkAccessManager manager_;
};

} // namespace tessaly::platform::http
