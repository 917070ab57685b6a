/*
 * Sends AI requests through Qt's network stack and exposes the answer as a coroutine-driven
 * stream. send starts the reply and waits for its head, then hands reply and progress object over
 * to a NetworkStreamedResponse, whose nextChunk delivers the body. Both wait in the same way: they
 * check the reply's state, await NextProgress, and check again, because a wake-up says only that
 * something changed. The waits need a running Qt event loop, since that is what resumes them.
 */
#include "core/ai/ai_http_client.h"

#include "core/ai/ai_request_error.h"
#include "core/utils/with_timeout.h"
#include "platform/http/cancel_token.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <coroutine>
#include <stdexcept>
#include <utility>

namespace tessaly::core {
namespace {

// Deletion is left to the event loop because the handle may be dropped while one of the reply's
// own signals is still being delivered.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};
using ReplyHandle = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Aborting a reply that already failed makes Qt report its error twice.
void abortUnlessEnded(QNetworkReply* reply)
{
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
}

// Connection and proxy errors, as opposed to an HTTP status Qt also reports.
bool brokeOff(const QNetworkReply* reply)
{
    // Qt numbers network and proxy errors below ContentAccessDenied and HTTP content errors from
    // there up. A 404 therefore does not count as broken off, and its body can be read to the end.
    return reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied;
}

bool headArrived(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

// One signal for every sign of progress of a reply, so a wait can race them.
class ReplyProgress : public QObject {
    Q_OBJECT
public:
    explicit ReplyProgress(QNetworkReply* reply)
    {
        connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyProgress::moved);
        connect(reply, &QNetworkReply::readyRead, this, &ReplyProgress::moved);
        connect(reply, &QNetworkReply::finished, this, &ReplyProgress::moved);
    }

Q_SIGNALS:
    void moved();
};

// Awaits the reply's next sign of progress for at most the limit; true when
// it moved. The coroutine resumes from the event loop, never from inside the
// reply's own signal, and only once however often the reply signals.
class NextProgress {
public:
    NextProgress(ReplyProgress* progress, std::chrono::milliseconds limit)
        : progress_(progress), limit_(limit), state_(std::make_shared<State>())
    {
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        state_->awaiting = awaiting;
        // The slot holds the state strongly, so it outlives the awaiter if need be, until wake
        // disconnects it.
        state_->moved = QObject::connect(progress_, &ReplyProgress::moved, progress_,
                                         [state = state_] { wake(state, true); });
        state_->timer.setSingleShot(true);
        // The timer is part of the state, so a strong capture here would form a cycle and the
        // state would never be freed.
        QObject::connect(&state_->timer, &QTimer::timeout, &state_->timer,
                         [state = std::weak_ptr<State>(state_)] { wake(state.lock(), false); });
        state_->timer.start(limit_);
    }
    bool await_resume() const noexcept { return state_->progressed; }

private:
    struct State {
        QTimer timer;
        QMetaObject::Connection moved;
        std::coroutine_handle<> awaiting;
        bool progressed = false;
        bool woken = false;
    };

    static void wake(const std::shared_ptr<State>& state, bool progressed)
    {
        // The signal and the timer race; whichever comes first sets woken, and later calls return
        // here. Resuming a coroutine handle twice would be undefined behaviour.
        if (!state || std::exchange(state->woken, true))
            return;
        QObject::disconnect(state->moved);
        state->timer.stop();
        state->progressed = progressed;
        // Queuing the resume lets the reply finish emitting its signal before the coroutine runs
        // code that may abort or release that reply.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [awaiting = state->awaiting] { awaiting.resume(); }, Qt::QueuedConnection);
    }

    ReplyProgress* progress_;
    std::chrono::milliseconds limit_;
    std::shared_ptr<State> state_;
};

// Owns the reply once its head has arrived. Dropping the response before the body's end aborts the
// transfer.
class NetworkStreamedResponse : public AiStreamedResponse {
public:
    NetworkStreamedResponse(ReplyHandle reply, std::unique_ptr<ReplyProgress> progress)
        : reply_(std::move(reply)), progress_(std::move(progress))
    {
    }
    ~NetworkStreamedResponse() override { abortUnlessEnded(reply_.get()); }

    int status() const override { return reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }
    QByteArray header(const QByteArray& name) const override { return reply_->rawHeader(name); }

    QCoro::Task<std::optional<QByteArray>> nextChunk(std::chrono::milliseconds idleLimit) override
    {
        while (!cancelled_) {
            // Buffered bytes go out before the finished state is looked at, so data that came in
            // just before the end or a break is still delivered.
            if (reply_->bytesAvailable() > 0)
                co_return reply_->readAll();
            if (reply_->isFinished()) {
                if (brokeOff(reply_.get()))
                    throw std::runtime_error(reply_->errorString().toStdString());
                co_return std::nullopt;
            }
            // Each wait gets the full limit again, so it bounds the silence between signs of
            // progress and not the length of the whole body.
            NextProgress progress(progress_.get(), idleLimit);
            const bool moved = co_await progress;
            if (!moved) {
                abortUnlessEnded(reply_.get());
                throw TimeoutError(idleLimit);
            }
        }
        co_return std::nullopt;
    }

    void cancel() override
    {
        // The flag is set before the abort so that a waiting nextChunk, woken by it, leaves its
        // loop and reports the end instead of a network error.
        cancelled_ = true;
        abortUnlessEnded(reply_.get());
    }

private:
    ReplyHandle reply_;
    std::unique_ptr<ReplyProgress> progress_;
    bool cancelled_ = false;
};

} // namespace

QCoro::Task<std::unique_ptr<AiStreamedResponse>> NetworkAiHttpClient::send(AiHttpRequest request)
{
    if (!request.url.isValid() || (request.url.scheme() != QLatin1String("http")
                                   && request.url.scheme() != QLatin1String("https")))
        throw std::runtime_error("Invalid argument(s): the AI server's address is not a web address");
    if (request.cancel && request.cancel->isCancelled())
        throw AiRequestCancelled();
    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    // Any method other than GET is sent as a POST; a GET ignores the body.
    ReplyHandle reply(request.method == "GET" ? manager_.get(networkRequest)
                                              : manager_.post(networkRequest, request.body));
    auto progress = std::make_unique<ReplyProgress>(reply.get());
    bool cancelled = false;
    QMetaObject::Connection cancelConnection;
    // The slot writes to a local of this coroutine, so it must be disconnected before send ends.
    // Aborting makes the reply finish, which wakes the loop below.
    if (request.cancel)
        cancelConnection = QObject::connect(request.cancel.get(), &platform::http::CancelToken::cancelled,
                                            reply.get(), [&cancelled, r = reply.get()] {
                                                cancelled = true;
                                                abortUnlessEnded(r);
                                            });
    const QDeadlineTimer deadline(request.headLimit);
    // The deadline covers the whole wait: with a limit of 120000 ms and progress after 50000 ms
    // that brought no head, the next wait gets about 70000 ms. The result of the wait is ignored
    // because the loop's conditions decide.
    while (!headArrived(reply.get()) && !reply->isFinished() && !deadline.hasExpired()) {
        NextProgress next(progress.get(), std::chrono::milliseconds(deadline.remainingTime()));
        co_await next;
    }
    QObject::disconnect(cancelConnection);
    // Cancellation is tested first, since an aborted reply would otherwise be reported as a
    // network error.
    if (cancelled)
        throw AiRequestCancelled();
    if (!headArrived(reply.get())) {
        if (reply->isFinished())
            throw std::runtime_error(reply->errorString().toStdString());
        abortUnlessEnded(reply.get());
        throw TimeoutError(request.headLimit);
    }
    // The token goes on ending the request while its body is read.
    if (request.cancel)
        QObject::connect(request.cancel.get(), &platform::http::CancelToken::cancelled, reply.get(),
                         [r = reply.get()] { abortUnlessEnded(r); });
    co_return std::make_unique<NetworkStreamedResponse>(std::move(reply), std::move(progress));
}

} // namespace tessaly::core

#include "ai_http_client.moc"
