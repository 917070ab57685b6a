/*
 * Runs a coroutine and waits for its end through a signal with a time limit. A shared Completion
 * carries the end and any exception from the work to the waiter.
 */
#include "core/utils/with_timeout.h"

#include <QCoroSignal>
#include <QObject>
#include <memory>

namespace tessaly::core {
namespace {

class Completion : public QObject {
    Q_OBJECT
public:
    bool done = false;
    std::exception_ptr error;

    void finish(std::exception_ptr e)
    {
        // Both fields are set before the signal, because the resumed waiter reads the error.
        done = true;
        error = std::move(e);
        Q_EMIT finished();
    }

Q_SIGNALS:
    void finished();
};

// Held by value, the completion and the callable outlive a waiter that has timed out.
QCoro::Task<void> runInto(std::shared_ptr<Completion> completion, std::function<QCoro::Task<void>()> work)
{
    std::exception_ptr error;
    try {
        co_await work();
    } catch (...) {
        error = std::current_exception();
    }
    completion->finish(error);
}

} // namespace

TimeoutError::TimeoutError(std::chrono::milliseconds limit)
    : std::runtime_error("TimeoutException after " + std::to_string(limit.count()) + " ms")
{
}

QCoro::Task<void> awaitWithin(std::function<QCoro::Task<void>()> work, std::chrono::milliseconds limit)
{
    auto completion = std::make_shared<Completion>();
    runInto(completion, std::move(work));
    // Work that ends without suspending has already emitted the signal, and waiting for it now
    // would run into the timeout.
    if (!completion->done) {
        const auto finished = co_await qCoro(completion.get(), &Completion::finished, limit);
        if (!finished.has_value())
            throw TimeoutError(limit);
    }
    if (completion->error)
        std::rethrow_exception(completion->error);
}

} // namespace tessaly::core

#include "with_timeout.moc"
