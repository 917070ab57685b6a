#pragma once

#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"

#include <QAbstractItemModel>
#include <QCoroSignal>
#include <QObject>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace tessaly::testing {

// Opens once and stays open. Awaiting a signal that fires in bursts through
// qCoro directly queues one resumption per emission, and the later ones resume
// a coroutine that has moved on; awaiting this gate instead resumes exactly once.
class OnceGate : public QObject {
    Q_OBJECT
public:
    bool isOpen() const { return open_; }

    // True once the gate is open, false after the time-out.
    QCoro::Task<bool> opens(std::chrono::milliseconds timeout = kAwaitCeiling)
    {
        if (open_)
            co_return true;
        const auto result = co_await qCoro(this, &OnceGate::opened, timeout);
        co_return result.has_value();
    }

public Q_SLOTS:
    void open()
    {
        if (std::exchange(open_, true))
            return;
        Q_EMIT opened();
    }

Q_SIGNALS:
    void opened();

private:
    bool open_ = false;
};

// True once the gate is open, false after the time-out; the gate lives as long as the wait.
inline QCoro::Task<bool> gateOpens(std::shared_ptr<OnceGate> gate, std::chrono::milliseconds timeout = kAwaitCeiling)
{
    co_return co_await gate->opens(timeout);
}

// The value of the sender's next emission of a one-argument signal, or
// nothing when the time-out passes first.
template <class Value, class Sender, class Signal>
QCoro::Task<std::optional<Value>> nextValue(Sender* sender, Signal signal,
                                            std::chrono::milliseconds timeout = kAwaitCeiling)
{
    auto gate = std::make_shared<OnceGate>();
    auto value = std::make_shared<std::optional<Value>>();
    const auto connection = QObject::connect(sender, signal, gate.get(), [g = gate.get(), value](const Value& v) {
        if (!value->has_value()) {
            value->emplace(v);
            g->open();
        }
    });
    const bool opened = co_await gateOpens(gate, timeout);
    QObject::disconnect(connection);
    if (!opened)
        co_return std::nullopt;
    co_return std::move(*value);
}

// True once the sender emits the signal again, false after the time-out. The
// signal is a member function or, for signals declared in QML, SIGNAL(name()).
// Also the way to await a signal with Qt's private tag (QTimer::timeout):
// qCoro binds a reference to the tag, which a queued emission delivers as null.
template <class Sender, class Signal>
QCoro::Task<bool> nextEmission(Sender* sender, Signal signal, std::chrono::milliseconds timeout = kAwaitCeiling)
{
    auto gate = std::make_shared<OnceGate>();
    QMetaObject::Connection connection;
    if constexpr (std::is_convertible_v<Signal, const char*>)
        connection = QObject::connect(sender, signal, gate.get(), SLOT(open()));
    else
        connection = QObject::connect(sender, signal, gate.get(), [g = gate.get()] { g->open(); });
    const bool opened = co_await gateOpens(gate, timeout);
    QObject::disconnect(connection);
    co_return opened;
}

// True once done() holds, checked at once and after each of the sender's
// emissions; false when the ceiling passes first. With a recheck interval it
// is also checked that often, for what changes between emissions.
template <class Sender, class Signal>
QCoro::Task<bool> holdsBy(Sender* sender, Signal signal, std::function<bool()> done,
                          std::chrono::milliseconds ceiling = kAwaitCeiling,
                          std::optional<std::chrono::milliseconds> recheck = std::nullopt)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + ceiling;
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            co_return done();
        const bool emitted = co_await nextEmission(sender, signal, std::min(left, recheck.value_or(left)));
        if (!emitted && !recheck)
            co_return done();
    }
    co_return true;
}

// holdsBy run to its end on the event loop.
template <class Sender, class Signal>
bool waitUntil(Sender* sender, Signal signal, std::function<bool()> done,
               std::chrono::milliseconds ceiling = kAwaitCeiling,
               std::optional<std::chrono::milliseconds> recheck = std::nullopt)
{
    return awaitTask(holdsBy(sender, signal, std::move(done), ceiling, recheck));
}

// True once attempt() succeeds, run at once and again after each of the
// sender's emissions (and each recheck interval); false when the ceiling
// passes first. For a state the test has to ask for, not only look at.
template <class Sender, class Signal>
bool retryUntil(Sender* sender, Signal signal, const std::function<bool()>& attempt,
                std::chrono::milliseconds recheck, std::chrono::milliseconds ceiling = kAwaitCeiling)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + ceiling;
    while (!attempt()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        awaitTask(nextEmission(sender, signal, std::min(left, recheck)));
    }
    return true;
}

// Emits changed() whenever the model's rows change in any way.
class RowChanges : public QObject {
    Q_OBJECT
public:
    explicit RowChanges(QAbstractItemModel* model)
    {
        connect(model, &QAbstractItemModel::dataChanged, this, &RowChanges::changed);
        connect(model, &QAbstractItemModel::rowsInserted, this, &RowChanges::changed);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &RowChanges::changed);
        connect(model, &QAbstractItemModel::modelReset, this, &RowChanges::changed);
    }

Q_SIGNALS:
    void changed();
};

// True once done() holds, checked at once and after each change of the
// model's rows; false when the ceiling passes first.
inline bool rowsHold(QAbstractItemModel* model, std::function<bool()> done,
                     std::chrono::milliseconds ceiling = kAwaitCeiling)
{
    RowChanges changes(model);
    return waitUntil(&changes, &RowChanges::changed, std::move(done), ceiling);
}

// True once the holder's value passes the test, checked at once and after
// each of its changes; false when the ceiling passes first.
template <class Holder, class Test>
bool eventually(Holder& holder, Test test, std::chrono::milliseconds ceiling = kAwaitCeiling)
{
    return waitUntil(&holder, &Holder::changed, [&] { return test(holder.value()); }, ceiling);
}

} // namespace tessaly::testing
