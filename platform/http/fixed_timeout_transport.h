#pragma once

#include "platform/http/http_transport.h"

#include <chrono>
#include <memory>

namespace tessaly::platform::http {

// Gives every request that names no time-out of its own the same one; a
// wrapper above that picks time-outs per endpoint keeps its choice.
class FixedTimeoutTransport : public HttpTransport {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{35000};

    explicit FixedTimeoutTransport(std::shared_ptr<HttpTransport> inner,
                                   std::chrono::milliseconds timeout = defaultTimeout);

    QCoro::Task<HttpResponse> send(HttpRequest request) override;
    void close() override;

private:
    std::shared_ptr<HttpTransport> inner_;
    std::chrono::milliseconds timeout_;
};

} // namespace tessaly::platform::http
