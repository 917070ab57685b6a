#include "platform/http/http_client.h"

#include "platform/http/cancel_token.h"
#include "platform/http/http_error.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QTimer>
#include <memory>

namespace tessaly::platform::http {
namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

enum class AbortReason { None, TimedOut, Cancelled };

} // namespace

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    if (closed_)
        throw HttpError(HttpError::Kind::Network, "HTTP client closed");
    if (!request.url.isValid() || request.url.scheme().isEmpty())
        throw HttpError(HttpError::Kind::Network, "invalid URL: " + request.url.toString().toStdString());
    if (request.cancel && request.cancel->isCancelled())
        throw HttpError(HttpError::Kind::Cancelled, "cancelled");

    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::NoLessSafeRedirectPolicy);

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(
        request.body.isEmpty() ? manager_.sendCustomRequest(networkRequest, request.method)
                               : manager_.sendCustomRequest(networkRequest, request.method, request.body));

    AbortReason reason = AbortReason::None;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply.get(), [&reason, r = reply.get()] {
        reason = AbortReason::TimedOut;
        r->abort();
    });
    timer.start(request.timeout);
    QMetaObject::Connection cancelConnection;
    if (request.cancel)
        cancelConnection = QObject::connect(request.cancel.get(), &CancelToken::cancelled, reply.get(),
                                            [&reason, r = reply.get()] {
                                                reason = AbortReason::Cancelled;
                                                r->abort();
                                            });

    co_await reply.get();
    timer.stop();
    QObject::disconnect(cancelConnection);

    if (reason == AbortReason::TimedOut)
        throw HttpError(HttpError::Kind::TimedOut, "timed out: " + request.url.path().toStdString());
    if (reason == AbortReason::Cancelled)
        throw HttpError(HttpError::Kind::Cancelled, "cancelled");

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    HttpResponse response;
    response.body = reply->readAll();
    response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    if (!statusAttribute.isValid())
        throw HttpError(HttpError::Kind::Network, reply->errorString().toStdString());
    response.status = statusAttribute.toInt();
    if (response.status < 200 || response.status > 299)
        throw HttpError(HttpError::Kind::Status, "HTTP " + std::to_string(response.status), response.status,
                        response.body);
    co_return response;
}

} // namespace tessaly::platform::http
