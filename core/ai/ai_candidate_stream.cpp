/*
 * Reads one streamed answer on demand. The first next() sends the request through open(); after
 * that, next() hands out queued pieces or reads another chunk, which goes through the line
 * splitter to take(). Checking pieces, then the error, then the end delivers text that came before
 * a failure first.
 */
#include "core/ai/ai_candidate_stream.h"

#include "core/ai/ai_dialect.h"
#include "core/ai/ai_error_text.h"
#include "core/ai/ai_http_client.h"
#include "core/ai/ai_request_error.h"
#include "platform/http/cancel_token.h"

#include <stdexcept>
#include <utility>

namespace tessaly::core {
namespace {

constexpr const char* kCutOff = "Connection closed before the answer's end";

} // namespace

// dialect_ is chosen from candidate_, which must stay declared before it to be initialised by
// then.
AiCandidateStream::AiCandidateStream(AiStreamSender send, AIConfig candidate, QList<DirectAIMessage> messages,
                                     std::chrono::milliseconds idleLimit)
    : send_(std::move(send)), candidate_(std::move(candidate)), messages_(std::move(messages)), idleLimit_(idleLimit),
      dialect_(dialectFor(candidate_.provider)), cancel_(std::make_shared<platform::http::CancelToken>())
{
}

AiCandidateStream::~AiCandidateStream() = default;

// Calls must not overlap, since they share the response and the queue. After the end, further
// calls return none again.
QCoro::Task<std::optional<QString>> AiCandidateStream::next()
{
    if (!response_ && !ended_)
        co_await open();
    while (true) {
        if (!pieces_.isEmpty())
            co_return pieces_.dequeue();
        if (pendingError_) {
            cancel();
            // The exchange clears the error, so it is raised once; cancel() has set ended_, so the
            // next call returns none.
            std::rethrow_exception(std::exchange(pendingError_, nullptr));
        }
        if (ended_)
            co_return std::nullopt;
        std::optional<QByteArray> chunk;
        try {
            chunk = co_await response_->nextChunk(idleLimit_);
            // cancel() may have run during the wait; the chunk is then dropped. At the body's end
            // finish() is asked for the remaining lines.
            if (!ended_)
                take(chunk ? lines_.push(*chunk) : lines_.finish());
        } catch (...) {
            cancel();
            throw;
        }
        if (!chunk) {
            ended_ = true;
            // A body may end without a closing event, which counts as cut off unless an error
            // event already explains it.
            const bool cutOff = !complete_ && !pendingError_;
            if (cutOff)
                pendingError_ = std::make_exception_ptr(std::runtime_error(kCutOff));
            // Delivers the verdict that open() announced with willJudgeBody().
            response_->judgedBody(cutOff ? std::optional<QString>(QString::fromLatin1(kCutOff)) : std::nullopt);
        }
    }
}

void AiCandidateStream::cancel()
{
    ended_ = true;
    // The token also reaches a request whose response head has not arrived, while response_ is
    // still null.
    cancel_->cancel();
    if (response_)
        response_->cancel();
}

QCoro::Task<void> AiCandidateStream::open()
{
    AiHttpRequest request = dialect_.request(candidate_, messages_, true);
    request.cancel = cancel_;
    response_ = co_await send_(std::move(request));
    if (response_->status() != 200) {
        const int status = response_->status();
        // The body must be read before cancel(), as the error message is taken from it.
        const QString body = co_await wholeBody();
        cancel();
        throw AiPlainError(extractHttpErrorMessage(status, body));
    }
    response_->willJudgeBody();
}

QCoro::Task<QString> AiCandidateStream::wholeBody()
{
    QByteArray body;
    while (true) {
        const std::optional<QByteArray> chunk = co_await response_->nextChunk(idleLimit_);
        // Decoding waits for the last chunk, so a character split between two chunks stays whole.
        if (!chunk)
            co_return QString::fromUtf8(body);
        body += *chunk;
    }
}

void AiCandidateStream::take(const QStringList& lines)
{
    for (const QString& line : lines) {
        complete_ = complete_ || sseDone(line);
        const std::optional<QString> payload = ssePayload(line);
        if (!payload)
            continue;
        try {
            if (std::optional<QString> piece = dialect_.pieceOf(*payload))
                pieces_.enqueue(std::move(*piece));
            complete_ = complete_ || dialect_.endsAnswer(*payload);
        } catch (...) {
            // Keeps the error for next() and drops the remaining lines; pieces already queued
            // stay.
            pendingError_ = std::current_exception();
            return;
        }
    }
}

} // namespace tessaly::core
