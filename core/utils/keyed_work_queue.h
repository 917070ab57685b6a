#pragma once

#include "core/utils/shared_completion.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <any>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>

namespace tessaly::core {

// Runs asynchronous jobs two at a time, urgent ones first. A request for a
// job of the same key and value type that is already waiting or running in
// the same generation joins it; jobs of an earlier generation are dropped,
// and while the owner says it is paused nothing new starts.
class KeyedWorkQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int kConcurrency = 2;
    static constexpr std::chrono::milliseconds kPauseRetryDelay{250};

    template <class T>
    using Job = std::function<QCoro::Task<T>()>;

    // isCurrent says whether a generation is still the owner's current one.
    explicit KeyedWorkQueue(std::function<bool(int generation)> isCurrent, std::function<bool()> isPaused = {},
                            QObject* parent = nullptr);
    // Waiting callers get no value; running jobs end without one (or with
    // their error).
    ~KeyedWorkQueue() override;

    // The job's value; none when it was dropped, cancelled or outlived its
    // generation. A failing job fails every caller joined to it.
    template <class T>
    QCoro::Task<std::optional<T>> schedule(QString key, Job<T> job, int generation, bool urgent = false)
    {
        static_assert(!std::is_void_v<T>, "a job yields a value");
        Job<std::any> erased = [job = std::move(job)] { return erase<T>(job); };
        const std::shared_ptr<QueuedWork> work =
            enqueue(std::move(key), typeid(T), std::move(erased), generation, urgent);
        co_await SharedCompletion::wait(work->completion);
        if (!work->value.has_value())
            co_return std::nullopt;
        co_return std::any_cast<T>(work->value);
    }

    // Drops every waiting job; running ones go on.
    void cancelPending();
    // Starts what the limit and the pause allow, e.g. once a pause has ended.
    void pump();

private:
    struct QueuedWork {
        QString pendingKey;
        int generation = 0;
        Job<std::any> job;
        std::shared_ptr<SharedCompletion> completion = std::make_shared<SharedCompletion>();
        std::any value;

        // Only the first outcome counts.
        void finish(std::any result, std::exception_ptr error = nullptr);
    };

    template <class T>
    static QCoro::Task<std::any> erase(Job<T> job)
    {
        T value = co_await job();
        co_return std::any(std::move(value));
    }

    std::shared_ptr<QueuedWork> enqueue(QString key, const std::type_info& type, Job<std::any> job, int generation,
                                        bool urgent);
    void drain();
    QCoro::Task<void> run(std::shared_ptr<QueuedWork> work);
    void forget(const QueuedWork& work);

    std::function<bool(int)> isCurrent_;
    std::function<bool()> isPaused_;
    std::deque<std::shared_ptr<QueuedWork>> urgent_;
    std::deque<std::shared_ptr<QueuedWork>> ordinary_;
    QHash<QString, std::shared_ptr<QueuedWork>> pending_;
    int running_ = 0;
    QTimer retry_;
};

} // namespace tessaly::core
