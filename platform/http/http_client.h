#pragma once

#include "platform/http/http_transport.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <memory>

namespace tessaly::platform::http {

// Runs requests on one QNetworkAccessManager. Any answer other than 2xx,
// a time-out, a cancellation or a body over the request's limit is raised
// as HttpError. The request's
// time-out covers the wait for the headers and then each gap in the body,
// so a long download that keeps moving is never cut off.
class HttpClient : public HttpTransport {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{30000};
    static constexpr int maxRedirects = 5;

    HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    QCoro::Task<HttpResponse> send(HttpRequest request) override;
    void close() override { closed_ = true; }

private:
    QNetworkAccessManager manager_;
    bool closed_ = false;
};

// Deletes a client only once the event loop runs again: its last answer is
// delivered from inside its own manager, which must not go while it does.
struct DeferredClientDelete {
    void operator()(HttpClient* client) const;
};

// A client of one coroutine's own, for requests outside a session's transport.
using OwnHttpClient = std::unique_ptr<HttpClient, DeferredClientDelete>;
inline OwnHttpClient makeOwnHttpClient()
{
    return OwnHttpClient(new HttpClient);
}

} // namespace tessaly::platform::http
