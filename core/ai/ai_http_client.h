#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace tessaly::platform::http {
class CancelToken;
}

namespace tessaly::core {

// One request of the AI client: a POST, or a GET without a body.
struct AiHttpRequest {
    QUrl url;
    QByteArray method = "POST";
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The longest wait for the response head.
    std::chrono::milliseconds headLimit{120000};
    // Optional; cancelling it ends the request.
    std::shared_ptr<platform::http::CancelToken> cancel;
};

// A response whose body is read as it arrives.
class AiStreamedResponse {
public:
    virtual ~AiStreamedResponse() = default;
    virtual int status() const = 0;
    virtual QByteArray header(const QByteArray& name) const = 0;
    // The next bytes of the body; none at its end and after cancel(). Raises
    // TimeoutError when no byte arrived within the limit (the request ends
    // then) and the network's error when the connection broke.
    virtual QCoro::Task<std::optional<QByteArray>> nextChunk(std::chrono::milliseconds idleLimit) = 0;
    // Ends the request.
    virtual void cancel() = 0;
    // A reader that knows when a body is whole (a stream's closing event)
    // announces it first and gives its verdict after the body's end, since
    // a body cut off between two chunks may still end without a network error.
    virtual void willJudgeBody() {}
    virtual void judgedBody(const std::optional<QString>& cutOffReason) { (void)cutOffReason; }
};

// Where every request of the AI client leaves: the one place a wrapper (the
// usage recording) can see each request and its response.
class AiHttpClient {
public:
    virtual ~AiHttpClient() = default;
    // Resolves once the response head arrived, whatever its status. Raises
    // TimeoutError after the request's head limit, AiRequestCancelled when
    // cancelled, and the network's error when no response came.
    virtual QCoro::Task<std::unique_ptr<AiStreamedResponse>> send(AiHttpRequest request) = 0;
};

// Sends over the platform's network stack.
class NetworkAiHttpClient : public AiHttpClient {
public:
    QCoro::Task<std::unique_ptr<AiStreamedResponse>> send(AiHttpRequest request) override;

private:
    QNetworkAccessManager manager_;
};

} // namespace tessaly::core
