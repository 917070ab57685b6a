#include "platform/http/fixed_timeout_transport.h"

namespace tessaly::platform::http {

FixedTimeoutTransport::FixedTimeoutTransport(std::shared_ptr<HttpTransport> inner, std::chrono::milliseconds timeout)
    : inner_(std::move(inner)), timeout_(timeout)
{
}

QCoro::Task<HttpResponse> FixedTimeoutTransport::send(HttpRequest request)
{
    if (!request.timeout)
        request.timeout = timeout_;
    // Held for the whole request: the wrapper may be dropped while it runs.
    const std::shared_ptr<HttpTransport> inner = inner_;
    co_return co_await inner->send(std::move(request));
}

void FixedTimeoutTransport::close()
{
    inner_->close();
}

} // namespace tessaly::platform::http
