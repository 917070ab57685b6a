#pragma once

#include <QCoroSignal>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

namespace tessaly::testing {

// Opens once. Awaiting a signal that fires in bursts through qCoro directly
// queues one resumption per emission, and the later ones resume a coroutine
// that has moved on; awaiting this gate instead resumes exactly once.
class OnceGate : public QObject {
    Q_OBJECT
public:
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

// True once the gate opens, false after the time-out.
inline QCoro::Task<bool> gateOpens(std::shared_ptr<OnceGate> gate, std::chrono::milliseconds timeout)
{
    const auto result = co_await qCoro(gate.get(), &OnceGate::opened, timeout);
    co_return result.has_value();
}

// The value of the sender's next emission of a one-argument signal, or
// nothing when the time-out passes first.
template <class Value, class Sender, class Signal>
QCoro::Task<std::optional<Value>> nextValue(Sender* sender, Signal signal, std::chrono::milliseconds timeout)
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

// True once the sender emits the signal again, false after the time-out.
template <class Sender, class Signal>
QCoro::Task<bool> nextEmission(Sender* sender, Signal signal, std::chrono::milliseconds timeout)
{
    auto gate = std::make_shared<OnceGate>();
    const auto connection = QObject::connect(sender, signal, gate.get(), [g = gate.get()] { g->open(); });
    const bool opened = co_await gateOpens(gate, timeout);
    QObject::disconnect(connection);
    co_return opened;
}

} // namespace tessaly::testing
