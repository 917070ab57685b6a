/*
 * Sends one HTTP request over Qt's network manager and returns the response, or raises HttpError
 * for anything but a complete 2xx answer. The coroutine wires the reply's signals to an idle timer
 * and a body receiver, then sleeps until the reply ends. Whatever stops the request early, such as
 * silence, a cancel or a body over the limit, records its reason before aborting. After waking,
 * that reason is judged first, then the connection, the body's length and the status.
 */
#include "platform/http/http_client.h"

#include "platform/http/cancel_token.h"
#include "platform/http/http_error.h"

#include <QCoroNetworkReply>
#include <QIODevice>
#include <QNetworkReply>
#include <QTimer>
#include <memory>

namespace tessaly::platform::http {
namespace {

// Aborting a reply that already failed makes Qt report its error twice.
void abortUnlessEnded(QNetworkReply* reply)
{
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
}

// The coroutine can wake inside one of the reply's own signals, where deleting the reply at once
// would destroy the sender mid-emission.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// Why the request was ended from this side; an aborted reply would itself report no more than a
// cancelled operation.
enum class AbortReason { None, HeadersTimedOut, BodyStalled, Cancelled, TooLarge, NotStored };

std::string milliseconds(std::chrono::milliseconds duration)
{
    return std::to_string(duration.count()) + "ms";
}

bool answeredSuccess(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status <= 299;
}

// Takes the answer's body as it arrives: into memory, or into the request's
// sink when the answer is a success, counting it against the request's limit.
class BodyReceiver {
public:
    explicit BodyReceiver(const HttpRequest& request) : sink_(request.bodySink), max_(request.maxBodyBytes) {}

    bool admits(qint64 declaredLength) const { return !max_ || declaredLength <= *max_; }
    // None, or why the chunk ends the request.
    AbortReason take(const QByteArray& chunk, bool success)
    {
        // Bytes are counted before they are kept: with a limit of 10, chunks of 6 and 5 give 11,
        // and the second is never stored.
        received_ += chunk.size();
        if (!admits(received_))
            return AbortReason::TooLarge;
        // An error answer's body goes to memory even when there is a sink, so the sink gets only
        // content and the Status error can carry the body.
        if (!sink_ || !success)
            body_ += chunk;
        else if (sink_->write(chunk) != chunk.size())
            return AbortReason::NotStored;
        return AbortReason::None;
    }
    void restart()
    {
        // The sink needs no reset: a redirect is not a 2xx answer, so its body never got there.
        body_.clear();
        received_ = 0;
    }
    qint64 received() const { return received_; }
    const QByteArray& body() const { return body_; }
    qint64 limit() const { return max_.value_or(0); }

private:
    QIODevice* sink_;
    std::optional<qint64> max_;
    QByteArray body_;
    qint64 received_ = 0;
};

} // namespace

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    if (closed_)
        throw HttpError(HttpError::Kind::Network, "HTTP client closed");
    // The URL may carry a token; it stays out of the message.
    if (!request.url.isValid() || request.url.scheme().isEmpty())
        throw HttpError(HttpError::Kind::Network, "invalid URL");
    // A token cancelled earlier will not emit again, so the connection made below would miss it.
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

    // This limits silence, not the whole transfer: at 35 s, a body with a chunk every 30 s runs to
    // its end.
    const std::chrono::milliseconds timeout = request.timeout.value_or(defaultTimeout);
    AbortReason reason = AbortReason::None;
    bool headersArrived = false;
    BodyReceiver receiver(request);
    const auto abortFor = [&reason, r = reply.get()](AbortReason why) {
        // The reason must be set first, because aborting can finish the reply and wake the
        // coroutine before the call returns.
        reason = why;
        abortUnlessEnded(r);
    };
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply.get(), [&abortFor, &headersArrived] {
        abortFor(headersArrived ? AbortReason::BodyStalled : AbortReason::HeadersTimedOut);
    });
    // Each sign of progress restarts the clock.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &timer,
                     [&timer, &headersArrived, &receiver, &abortFor, r = reply.get(), timeout] {
                         headersArrived = true;
                         timer.start(timeout);
                         const QVariant declared = r->header(QNetworkRequest::ContentLengthHeader);
                         if (declared.isValid() && !receiver.admits(declared.toLongLong()))
                             abortFor(AbortReason::TooLarge);
                     });
    QObject::connect(reply.get(), &QNetworkReply::redirected, &timer, [&timer, &headersArrived, &receiver, timeout] {
        // The next hop starts afresh, so a silent target is reported as a request time-out, not as
        // a stalled body.
        headersArrived = false;
        receiver.restart();
        timer.start(timeout);
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &timer,
                     [&timer, &receiver, &abortFor, r = reply.get(), timeout] {
                         timer.start(timeout);
                         if (const AbortReason why = receiver.take(r->readAll(), answeredSuccess(r));
                             why != AbortReason::None)
                             abortFor(why);
                     });
    timer.start(timeout);
    QMetaObject::Connection cancelConnection;
    if (request.cancel)
        cancelConnection = QObject::connect(request.cancel.get(), &CancelToken::cancelled, reply.get(),
                                            [&abortFor] { abortFor(AbortReason::Cancelled); });

    co_await reply.get();
    timer.stop();
    // The reply outlives this frame until its deferred deletion, so a later cancel would reach a
    // slot whose captured locals are gone. The other connections end with the timer.
    QObject::disconnect(cancelConnection);
    // Bytes may still be waiting in the reply when it ends, and they can break the limit too.
    if (reason == AbortReason::None)
        reason = receiver.take(reply->readAll(), answeredSuccess(reply.get()));

    switch (reason) {
    case AbortReason::HeadersTimedOut:
        throw HttpError(HttpError::Kind::TimedOut, "HTTP request timed out after " + milliseconds(timeout));
    case AbortReason::BodyStalled:
        throw HttpError(HttpError::Kind::TimedOut, "HTTP response stream stalled for " + milliseconds(timeout));
    case AbortReason::Cancelled: throw HttpError(HttpError::Kind::Cancelled, "cancelled");
    case AbortReason::TooLarge:
        throw HttpError(HttpError::Kind::TooLarge,
                        "HTTP response body over " + std::to_string(receiver.limit()) + " bytes");
    case AbortReason::NotStored: throw HttpError(HttpError::Kind::Cancelled, "HTTP response body could not be stored");
    case AbortReason::None: break;
    }

    // A 404 sets error 203, above the bound of 201, and goes on to the status check; a connection
    // closed by the server sets 2 and ends here.
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Connection and proxy errors (below the content range) after the headers
    // mean a cut-off body, not an answer.
    if (!statusAttribute.isValid()
        || (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied))
        throw HttpError(HttpError::Kind::Network, reply->errorString().toStdString());
    HttpResponse response;
    response.status = statusAttribute.toInt();
    response.body = receiver.body();
    response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    response.headers = reply->rawHeaderPairs();
    // Qt may end a reply whose connection closed early without an error.
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    // Qt unpacks an encoded body, so the received count cannot be compared with the declared
    // length then.
    if (declared.isValid() && receiver.received() < declared.toLongLong()
        && reply->rawHeader("Content-Encoding").isEmpty())
        throw HttpError(HttpError::Kind::Network, "response body cut off");
    if (response.status < 200 || response.status > 299)
        throw HttpError(HttpError::Kind::Status, "HTTP " + std::to_string(response.status), response.status,
                        response.body, response.headers);
    co_return response;
}

void DeferredClientDelete::operator()(HttpClient* client) const
{
    // The deletion waits for the event loop, so a client released inside a callback from its own
    // network objects is not destroyed beneath it.
    QTimer::singleShot(0, [client] { delete client; });
}

} // namespace tessaly::platform::http
