#include "platform/matrix/sync_loop.h"

#include "platform/http/cancel_token.h"
#include "platform/http/http_error.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_store.h"
#include "platform/storage/sqlite_error.h"

#include <QCoroTimer>
#include <QPointer>
#include <algorithm>

namespace tessaly::platform::matrix {

SyncLoop::SyncLoop(MatrixApi& api, MatrixStore& store, QObject* parent)
    : QObject(parent), api_(api), store_(store)
{
}

SyncLoop::~SyncLoop()
{
    // The running poll resumes inside stop(), sees the new generation and ends.
    stop();
}

std::chrono::milliseconds SyncLoop::backoffDelay(int failures)
{
    const int exponent = std::clamp(failures, 0, 5);
    return std::min(std::chrono::milliseconds(1000LL << exponent), std::chrono::milliseconds(30000));
}

std::chrono::milliseconds SyncLoop::retryDelay(const std::exception_ptr& error, int failures)
{
    return delayAfter(failureOf(error), failures);
}

std::chrono::milliseconds SyncLoop::delayAfter(const Failure& failure, int failures)
{
    const std::chrono::milliseconds delay = backoffDelay(failures);
    switch (failure.kind) {
    case Failure::Kind::unanswered:
        return std::min(delay, kUnansweredRetry);
    case Failure::Kind::serverError:
        return std::max(std::min(delay, kServerErrorRetry), failure.retryAfter);
    case Failure::Kind::answered:
    case Failure::Kind::store:
        break;
    }
    return std::max(delay, failure.retryAfter);
}

void SyncLoop::start()
{
    if (running_)
        return;
    running_ = true;
    cancel_ = std::make_shared<http::CancelToken>();
    setStatus(Status::Syncing);
    run(++generation_);
}

void SyncLoop::stop()
{
    if (!running_)
        return;
    running_ = false;
    ++generation_;
    setStatus(Status::Stopped);
    cancel_->cancel();
}

void SyncLoop::setStatus(Status status)
{
    if (status_ == status)
        return;
    status_ = status;
    emit statusChanged(status);
}

SyncLoop::Failure SyncLoop::failureOf(std::exception_ptr error)
{
    Failure failure{Failure::Kind::answered, {}, error};
    try {
        std::rethrow_exception(error);
    } catch (const MatrixError& matrixError) {
        failure.message = QString::fromUtf8(matrixError.what());
        failure.retryAfter = std::chrono::milliseconds(matrixError.retryAfterMs().value_or(0));
        // A gateway's answer that the server behind it is down is no answer of the server.
        const int status = matrixError.httpStatus();
        if (!matrixError.retryAfterMs() && (status == 502 || status == 503 || status == 504))
            failure.kind = Failure::Kind::unanswered;
        else if (status >= 500)
            failure.kind = Failure::Kind::serverError;
    } catch (const http::HttpError& httpError) {
        failure.message = QString::fromUtf8(httpError.what());
        if (httpError.kind() == http::HttpError::Kind::Network || httpError.kind() == http::HttpError::Kind::TimedOut)
            failure.kind = Failure::Kind::unanswered;
    } catch (const SqliteError& storeError) {
        failure.message = QString::fromUtf8(storeError.what());
        failure.kind = Failure::Kind::store;
    } catch (const std::exception& otherError) {
        failure.message = QString::fromUtf8(otherError.what());
    }
    return failure;
}

std::optional<std::chrono::milliseconds> SyncLoop::marginAfter(int unanswered) const
{
    // The first two polls left unanswered fail by the margin, so that a frozen
    // server shows; later ones wait longer, at last the request's own time-out,
    // so that a catch-up sync a slow server takes long to build still arrives.
    if (unanswered < 2)
        return pollMargin_;
    if (unanswered == 2)
        return 2 * pollMargin_;
    return std::nullopt;
}

std::optional<std::string> SyncLoop::position()
{
    return unstored_.empty() ? store_.nextBatch() : std::optional(unstored_.back().nextBatch);
}

std::optional<SyncLoop::Failure> SyncLoop::store(const std::optional<SyncChanges>& changes)
{
    std::optional<Failure> failure;
    try {
        for (; !unstored_.empty(); unstored_.pop_front())
            store_.applySync(unstored_.front());
        if (changes)
            store_.applySync(*changes);
    } catch (...) {
        failure = failureOf(std::current_exception());
        failure->kind = Failure::Kind::store;
        if (changes)
            unstored_.push_back(*changes);
    }
    return failure;
}

QCoro::Task<void> SyncLoop::run(std::uint64_t generation)
{
    QPointer<SyncLoop> self(this);
    int failures = 0;      // rounds in a row without a good answer of the server
    int unanswered = 0;    // of those, the rounds the server did not answer at all
    int storeFailures = 0; // rounds in a row the store refused what it was given
    while (self && generation == generation_) {
        std::optional<SyncChanges> changes;
        std::optional<Failure> failure;
        if (unstored_.size() >= kUnstoredLimit) {
            // No more answers are kept: only the store is retried.
            co_await QCoro::sleepFor(backoffDelay(storeFailures));
            if (!self || generation != generation_)
                co_return;
        } else {
            SyncParams params;
            params.since = position();
            // A retry asks for no wait: a server that is back answers at once, one that is not shows by the margin.
            params.timeout = failures > 0 ? std::chrono::milliseconds(0) : pollTimeout_;
            // Building a first sync may take a large account's server long; it keeps the request time-out.
            if (params.since)
                params.margin = marginAfter(unanswered);
            params.filter = filter_;
            params.cancel = cancel_;
            params.setPresence = presence_;
            emit phaseChanged(Phase::waitingForResponse);
            try {
                const Json answer = co_await api_.sync(std::move(params));
                if (!self || generation != generation_)
                    co_return;
                emit phaseChanged(Phase::processing);
                changes = SyncChanges::parse(answer);
                if (beforeApply_)
                    co_await beforeApply_(*changes);
            } catch (...) {
                changes.reset();
                failure = failureOf(std::current_exception());
            }
            if (!self || generation != generation_)
                co_return;
        }
        if (!failure) {
            failures = 0;
            unanswered = 0;
            failure = store(changes);
            if (changes) {
                emit phaseChanged(Phase::cleaningUp);
                emit synced(*changes);
                if (!self || generation != generation_)
                    co_return;
            }
            if (!failure) {
                storeFailures = 0;
                setStatus(Status::Syncing);
                emit phaseChanged(Phase::finished);
                continue;
            }
        }
        setStatus(Status::Error);
        emit syncFailed(failure->message, failure->error);
        if (failure->kind == Failure::Kind::store) {
            ++storeFailures;
            // A kept answer moved the position on: the next poll waits for news as usual.
            if (changes)
                continue;
            // Refused before it could be kept: the same answer would come again at once.
            co_await QCoro::sleepFor(backoffDelay(storeFailures - 1));
            continue;
        }
        const auto delay = delayAfter(*failure, failures);
        unanswered = failure->kind == Failure::Kind::unanswered ? unanswered + 1 : 0;
        ++failures;
        co_await QCoro::sleepFor(delay);
    }
}

} // namespace tessaly::platform::matrix
