#include "platform/matrix/olm_batch_worker.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <exception>
#include <memory>

namespace tessaly::platform::matrix {

QCoro::Task<crypto::OlmBatch> runOffThread(crypto::OlmBatch batch)
{
    struct Run {
        crypto::OlmBatch batch;
        // Errors do not cross threads as exceptions: QtConcurrent would wrap them.
        std::exception_ptr failure;
    };
    // Shared so the worker's part stays alive however long the caller waits, or leaves.
    auto run = std::make_shared<Run>(Run{std::move(batch), nullptr});
    // Named before it is awaited: an awaited temporary is destroyed twice by GCC 12.
    QFuture<void> running = QtConcurrent::run([run] {
        try {
            run->batch.run();
        } catch (...) {
            run->failure = std::current_exception();
        }
    });
    co_await running;
    // The worker's end comes back as a posted event, which the event loop takes
    // before its timers: a frame already due is drawn before the batch's results
    // are applied here (a room key share stores hundreds of devices).
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (run->failure)
        std::rethrow_exception(run->failure);
    co_return std::move(run->batch);
}

} // namespace tessaly::platform::matrix
