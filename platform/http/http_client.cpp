#include "platform/http/http_client.h"

#include "platform/http/cancel_token.h"
#include "platform/http/http_error.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QTimer>
#include <limits>
#include <memory>

namespace tessaly::platform::http {
namespace {

// Aborting a reply that already failed makes Qt report its error twice.
void abortUnlessEnded(QNetworkReply* reply)
{
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
}

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

enum class AbortReason { None, HeadersTimedOut, BodyStalled, BodyTooLarge, Cancelled };

std::string milliseconds(std::chrono::milliseconds duration)
{
    return std::to_string(duration.count()) + "ms";
}

} // namespace

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    if (closed_)
        throw HttpError(HttpError::Kind::Network, "HTTP client closed");
    // The URL may carry a token; it stays out of the message.
    if (!request.url.isValid() || request.url.scheme().isEmpty())
        throw HttpError(HttpError::Kind::Network, "invalid URL");
    if (request.cancel && request.cancel->isCancelled())
        throw HttpError(HttpError::Kind::Cancelled, "cancelled");

    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::NoLessSafeRedirectPolicy);
    networkRequest.setMaximumRedirectsAllowed(maxRedirects);

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(
        request.body.isEmpty() ? manager_.sendCustomRequest(networkRequest, request.method)
                               : manager_.sendCustomRequest(networkRequest, request.method, request.body));

    const std::chrono::milliseconds timeout = request.timeout.value_or(defaultTimeout);
    AbortReason reason = AbortReason::None;
    bool headersArrived = false;
    QByteArray body;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply.get(), [&reason, &headersArrived, r = reply.get()] {
        reason = headersArrived ? AbortReason::BodyStalled : AbortReason::HeadersTimedOut;
        abortUnlessEnded(r);
    });
    // Each sign of progress restarts the clock.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &timer, [&timer, &headersArrived, timeout] {
        headersArrived = true;
        timer.start(timeout);
    });
    QObject::connect(reply.get(), &QNetworkReply::redirected, &timer, [&timer, &headersArrived, &body, timeout] {
        headersArrived = false;
        body.clear();
        timer.start(timeout);
    });
    const qint64 maxBody = request.maxBodyBytes.value_or(std::numeric_limits<qint64>::max());
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &timer,
                     [&timer, &body, &reason, r = reply.get(), timeout, maxBody] {
                         body += r->readAll();
                         if (body.size() > maxBody) {
                             reason = AbortReason::BodyTooLarge;
                             abortUnlessEnded(r);
                             return;
                         }
                         timer.start(timeout);
                     });
    timer.start(timeout);
    QMetaObject::Connection cancelConnection;
    if (request.cancel)
        cancelConnection = QObject::connect(request.cancel.get(), &CancelToken::cancelled, reply.get(),
                                            [&reason, r = reply.get()] {
                                                reason = AbortReason::Cancelled;
                                                abortUnlessEnded(r);
                                            });

    co_await reply.get();
    timer.stop();
    QObject::disconnect(cancelConnection);
    body += reply->readAll();
    if (reason == AbortReason::None && body.size() > maxBody)
        reason = AbortReason::BodyTooLarge;

    switch (reason) {
    case AbortReason::HeadersTimedOut:
        throw HttpError(HttpError::Kind::TimedOut, "HTTP request timed out after " + milliseconds(timeout));
    case AbortReason::BodyStalled:
        throw HttpError(HttpError::Kind::TimedOut, "HTTP response stream stalled for " + milliseconds(timeout));
    case AbortReason::BodyTooLarge:
        throw HttpError(HttpError::Kind::Network, "response body over " + std::to_string(maxBody) + " bytes");
    case AbortReason::Cancelled: throw HttpError(HttpError::Kind::Cancelled, "cancelled");
    case AbortReason::None: break;
    }

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Connection and proxy errors (below the content range) after the headers
    // mean a cut-off body, not an answer.
    if (!statusAttribute.isValid()
        || (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied))
        throw HttpError(HttpError::Kind::Network, reply->errorString().toStdString());
    HttpResponse response;
    response.status = statusAttribute.toInt();
    response.body = std::move(body);
    response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    response.headers = reply->rawHeaderPairs();
    // Qt may end a reply whose connection closed early without an error.
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && response.body.size() < declared.toLongLong()
        && reply->rawHeader("Content-Encoding").isEmpty())
        throw HttpError(HttpError::Kind::Network, "response body cut off");
    if (response.status < 200 || response.status > 299)
        throw HttpError(HttpError::Kind::Status, "HTTP " + std::to_string(response.status), response.status,
                        response.body, response.headers);
    co_return response;
}

} // namespace tessaly::platform::http
