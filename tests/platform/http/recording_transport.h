#pragma once

#include "platform/http/http_error.h"
#include "platform/http/http_transport.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QList>
#include <chrono>
#include <functional>
#include <memory>

namespace tessaly::testing {

// An inner transport for wrappers under test: records what reaches it and
// answers through a function, which may throw like the real client does.
class RecordingTransport : public platform::http::HttpTransport {
public:
    using Answer = std::function<platform::http::HttpResponse(const platform::http::HttpRequest&)>;

    Answer answer;
    // Answer on a later turn of the event loop rather than at once.
    bool later = false;
    // Keep each request waiting until releaseNext().
    bool hold = false;

    QCoro::Task<platform::http::HttpResponse> send(platform::http::HttpRequest request) override
    {
        if (closed_)
            throw platform::http::HttpError(platform::http::HttpError::Kind::Network, "HTTP client closed");
        requests_.append(request);
        if (hold) {
            auto gate = std::make_shared<OnceGate>();
            held_.append(gate);
            co_await qCoro(gate.get(), &OnceGate::opened);
        } else if (later) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        }
        if (answer)
            co_return answer(request);
        platform::http::HttpResponse ok;
        ok.status = 200;
        ok.body = "{}";
        co_return ok;
    }

    void close() override { closed_ = true; }

    const QList<platform::http::HttpRequest>& requests() const { return requests_; }
    bool isClosed() const { return closed_; }
    qsizetype heldCount() const { return held_.size(); }
    void releaseNext() { held_.takeFirst()->open(); }

private:
    QList<platform::http::HttpRequest> requests_;
    QList<std::shared_ptr<OnceGate>> held_;
    bool closed_ = false;
};

// An answer function raising the error our client raises for a non-2xx status.
inline RecordingTransport::Answer answerWithStatus(int status, QByteArray body = "{}")
{
    return [status, body](const platform::http::HttpRequest&) -> platform::http::HttpResponse {
        if (status >= 200 && status <= 299) {
            platform::http::HttpResponse response;
            response.status = status;
            response.body = body;
            return response;
        }
        throw platform::http::HttpError(platform::http::HttpError::Kind::Status, "HTTP " + std::to_string(status),
                                        status, body);
    };
}

} // namespace tessaly::testing
