#pragma once

#include "platform/http/http_transport.h"

#include <QCoroTask>
#include <QNetworkAccessManager>

namespace tessaly::platform::http {

// Runs requests on one QNetworkAccessManager. Any answer other than 2xx,
// a time-out or a cancellation is raised as HttpError.
class HttpClient : public HttpTransport {
public:
    HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    QCoro::Task<HttpResponse> send(HttpRequest request) override;
    void close() override { closed_ = true; }

private:
    QNetworkAccessManager manager_;
    bool closed_ = false;
};

} // namespace tessaly::platform::http
