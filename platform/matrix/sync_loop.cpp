#include "platform/matrix/sync_loop.h"

#include "platform/http/cancel_token.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_store.h"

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

QCoro::Task<void> SyncLoop::run(std::uint64_t generation)
{
    QPointer<SyncLoop> self(this);
    int failures = 0;
    while (self && generation == generation_) {
        SyncParams params;
        params.since = store_.nextBatch();
        params.timeout = pollTimeout_;
        params.filter = filter_;
        params.cancel = cancel_;
        params.setPresence = presence_;
        std::optional<SyncChanges> changes;
        QString failure;
        std::exception_ptr error;
        std::chrono::milliseconds serverDelay{0};
        emit phaseChanged(Phase::waitingForResponse);
        try {
            const Json answer = co_await api_.sync(std::move(params));
            if (!self || generation != generation_)
                co_return;
            emit phaseChanged(Phase::processing);
            changes = SyncChanges::parse(answer);
            if (beforeApply_)
                beforeApply_(*changes);
            store_.applySync(*changes);
        } catch (const MatrixError& matrixError) {
            changes.reset();
            failure = QString::fromUtf8(matrixError.what());
            error = std::current_exception();
            serverDelay = std::chrono::milliseconds(matrixError.retryAfterMs().value_or(0));
        } catch (const std::exception& otherError) {
            changes.reset();
            failure = QString::fromUtf8(otherError.what());
            error = std::current_exception();
        }
        if (!self || generation != generation_)
            co_return;
        if (changes) {
            failures = 0;
            setStatus(Status::Syncing);
            emit phaseChanged(Phase::cleaningUp);
            emit synced(*changes);
            if (!self || generation != generation_)
                co_return;
            emit phaseChanged(Phase::finished);
            continue;
        }
        setStatus(Status::Error);
        emit syncFailed(failure, error);
        // A rate-limited answer says how long to wait; never less than the back-off.
        const auto delay = std::max(backoffDelay(failures), serverDelay);
        ++failures;
        co_await QCoro::sleepFor(delay);
    }
}

} // namespace tessaly::platform::matrix
