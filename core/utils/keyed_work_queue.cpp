/*
 * Runs queued jobs under a limit and hands one result to everybody who asked for the same thing.
 * An enqueued job is registered under its key and put in the urgent or the ordinary line, and
 * drain moves jobs from there into run while slots are free. When a job ends, run frees the slot,
 * removes the registration, settles the shared completion and drains again. The lines, the
 * registrations and the running count have no lock, so all calls must come from one thread.
 */
#include "core/utils/keyed_work_queue.h"

#include <QPointer>
#include <utility>

namespace tessaly::core {

void KeyedWorkQueue::QueuedWork::finish(std::any result, std::exception_ptr error)
{
    if (completion->isDone())
        return;
    // The value must be in place before the completion fires, because schedule reads it as soon as
    // its wait ends.
    value = std::move(result);
    completion->complete(std::move(error));
}

KeyedWorkQueue::KeyedWorkQueue(std::function<bool(int)> isCurrent, std::function<bool()> isPaused, QObject* parent)
    : QObject(parent), isCurrent_(std::move(isCurrent)), isPaused_(std::move(isPaused))
{
    retry_.setSingleShot(true);
    retry_.setInterval(kPauseRetryDelay);
    connect(&retry_, &QTimer::timeout, this, &KeyedWorkQueue::drain);
}

KeyedWorkQueue::~KeyedWorkQueue()
{
    cancelPending();
}

std::shared_ptr<KeyedWorkQueue::QueuedWork> KeyedWorkQueue::enqueue(QString key, const std::type_info& type,
                                                                     Job<std::any> job, int generation, bool urgent)
{
    // Only a caller expecting the same value type may share the job's value.
    const QString pendingKey = QString::number(generation) + u':' + QLatin1String(type.name()) + u':' + key;
    // A later caller shares the existing job, and its own job and urgent flag are ignored: a
    // waiting ordinary job is not moved forward.
    if (const auto existing = pending_.constFind(pendingKey); existing != pending_.cend())
        return *existing;
    auto work = std::make_shared<QueuedWork>();
    work->pendingKey = pendingKey;
    work->generation = generation;
    work->job = std::move(job);
    // Registered before draining, since the job may start and even end inside that call, and run
    // has to find the entry to remove it.
    pending_.insert(pendingKey, work);
    (urgent ? urgent_ : ordinary_).push_back(work);
    drain();
    return work;
}

void KeyedWorkQueue::pump()
{
    drain();
}

void KeyedWorkQueue::drain()
{
    while (running_ < kConcurrency) {
        const bool waiting = !urgent_.empty() || !ordinary_.empty();
        if (waiting && isPaused_ && isPaused_()) {
            // A timer already running is left alone, so that frequent calls during a pause cannot
            // keep pushing the next try back.
            if (!retry_.isActive())
                retry_.start();
            return;
        }
        auto& queue = urgent_.empty() ? ordinary_ : urgent_;
        if (queue.empty())
            return;
        const std::shared_ptr<QueuedWork> work = queue.front();
        queue.pop_front();
        if (isCurrent_(work->generation)) {
            // Counted before the call, because a job that never suspends reaches the decrement in
            // run before the call returns.
            ++running_;
            run(work);
        } else {
            // An outdated job takes no slot; its callers get no value and the loop goes on to the
            // next one.
            forget(*work);
            work->finish({});
        }
    }
}

QCoro::Task<void> KeyedWorkQueue::run(std::shared_ptr<QueuedWork> work)
{
    const QPointer<KeyedWorkQueue> self(this);
    std::any value;
    std::exception_ptr error;
    try {
        value = co_await work->job();
    } catch (...) {
        error = std::current_exception();
    }
    // The queue may have been destroyed during the await, so from here only the job's own object
    // may be touched.
    if (!self) {
        work->finish({}, error);
        co_return;
    }
    --running_;
    forget(*work);
    // The entry goes before the callers resume, so that one of them asking
    // again starts a fresh job instead of joining the finished one.
    if (error)
        work->finish({}, error);
    else
        work->finish(isCurrent_(work->generation) ? std::move(value) : std::any());
    if (self)
        drain();
}

void KeyedWorkQueue::cancelPending()
{
    retry_.stop();
    // The lines are detached first, so work scheduled while the loop runs lands in the emptied
    // members and does not disturb the iteration.
    auto urgent = std::exchange(urgent_, {});
    auto ordinary = std::exchange(ordinary_, {});
    for (auto* dropped : {&urgent, &ordinary}) {
        for (const auto& work : *dropped) {
            forget(*work);
            work->finish({});
        }
    }
}

void KeyedWorkQueue::forget(const QueuedWork& work)
{
    const auto entry = pending_.constFind(work.pendingKey);
    // Compares the object as well as the key, so a job can only remove its own entry.
    if (entry != pending_.cend() && entry->get() == &work)
        pending_.erase(entry);
}

} // namespace tessaly::core
