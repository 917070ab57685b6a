#pragma once

#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::platform {

// The value of a stream or a future: loading, data or an error.
template <class T>
struct AsyncValue {
    enum class Status { loading, data, error };

    Status status = Status::loading;
    std::optional<T> value;
    std::exception_ptr error;

    static AsyncValue loading() { return {}; }
    static AsyncValue withData(T data) { return {Status::data, std::move(data), nullptr}; }
    static AsyncValue withError(std::exception_ptr failure) { return {Status::error, std::nullopt, std::move(failure)}; }

    bool isLoading() const { return status == Status::loading; }
    bool hasData() const { return status == Status::data; }
    bool hasError() const { return status == Status::error; }
    bool operator==(const AsyncValue&) const = default;
};

// Shared by the stream and the future holders: loading again on every build.
template <class T>
class AsyncHolder : public Observable, public Buildable {
public:
    const AsyncValue<T>& value() const { return value_; }

    // Each delivery is announced, equal or not: every emission counts.
    void deliver(AsyncValue<T> next)
    {
        value_ = std::move(next);
        Q_EMIT changed();
    }

protected:
    void restart()
    {
        if (!value_.isLoading())
            deliver(AsyncValue<T>::loading());
    }

    // Delivers the work's outcome unless the build that started it (the
    // scope) was replaced meanwhile; runs detached.
    QCoro::Task<void> settle(QCoro::Task<T> work, QPointer<QObject> scope)
    {
        std::optional<AsyncValue<T>> outcome;
        try {
            T value = co_await std::move(work);
            outcome = AsyncValue<T>::withData(std::move(value));
        } catch (...) {
            outcome = AsyncValue<T>::withError(std::current_exception());
        }
        if (scope)
            deliver(std::move(*outcome));
    }

private:
    AsyncValue<T> value_;
};

// Where a stream provider's subscription puts its values: each reaches the
// holder on a later turn of the event loop, in order, and only while the
// build that made the sink is current.
template <class T>
class StreamSink {
public:
    StreamSink(AsyncHolder<T>* holder, QObject* scope) : holder_(holder), scope_(scope) {}

    void add(T value) const { post(AsyncValue<T>::withData(std::move(value))); }
    void addError(std::exception_ptr error) const { post(AsyncValue<T>::withError(std::move(error))); }

private:
    void post(AsyncValue<T> next) const
    {
        if (!scope_)
            return;
        QMetaObject::invokeMethod(
            scope_, [holder = holder_, next] { holder->deliver(next); }, Qt::QueuedConnection);
    }

    AsyncHolder<T>* holder_;
    QPointer<QObject> scope_;
};

// Holds the latest value of a stream: loading until its first value.
template <class T>
class StreamValue : public AsyncHolder<T> {
public:
    using Subscribe = std::function<void(Ref&, StreamSink<T>)>;

    explicit StreamValue(Subscribe subscribe) : subscribe_(std::move(subscribe)) {}

    void build(Ref& ref) override
    {
        this->restart();
        subscribe_(ref, StreamSink<T>(this, ref.scope()));
    }

private:
    Subscribe subscribe_;
};

// Holds the outcome of a future started by each build.
template <class T>
class FutureValue : public AsyncHolder<T> {
public:
    using Start = std::function<QCoro::Task<T>(Ref&)>;

    explicit FutureValue(Start start) : start_(std::move(start)) {}

    void build(Ref& ref) override
    {
        this->restart();
        this->settle(start_(ref), ref.scope());
    }

private:
    Start start_;
};

template <class T>
Provider<StreamValue<T>> streamProvider(QString name, typename StreamValue<T>::Subscribe subscribe,
                                        Lifetime lifetime = Lifetime::kept)
{
    return {std::move(name),
            [subscribe = std::move(subscribe)](ProviderContainer&) { return std::make_unique<StreamValue<T>>(subscribe); },
            lifetime};
}

template <class T>
Family<StreamValue<T>> streamFamily(QString name, std::function<void(Ref&, const QString&, StreamSink<T>)> subscribe,
                                    Lifetime lifetime = Lifetime::kept)
{
    return {std::move(name),
            [subscribe = std::move(subscribe)](const QString& argument) {
                return std::make_unique<StreamValue<T>>(
                    [subscribe, argument](Ref& ref, StreamSink<T> sink) { subscribe(ref, argument, sink); });
            },
            lifetime};
}

template <class T>
Provider<FutureValue<T>> futureProvider(QString name, typename FutureValue<T>::Start start,
                                        Lifetime lifetime = Lifetime::kept)
{
    return {std::move(name),
            [start = std::move(start)](ProviderContainer&) { return std::make_unique<FutureValue<T>>(start); },
            lifetime};
}

} // namespace tessaly::platform
