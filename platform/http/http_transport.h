#pragma once

#include "platform/http/http_request.h"

#include <QCoroTask>

namespace tessaly::platform::http {

// Anything that can carry a request: the network client itself or a wrapper
// around one (time-outs, logging, session checks). Non-2xx answers, time-outs
// and cancellations are raised as HttpError.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;
    // After close every request fails; closing twice is harmless.
    virtual void close() = 0;
};

} // namespace tessaly::platform::http
