#pragma once

#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <memory>

namespace tessaly::testing {

// Returns once every call queued on the event loop before it has run.
inline void runQueuedCalls()
{
    auto gate = std::make_shared<OnceGate>();
    QMetaObject::invokeMethod(gate.get(), [g = gate.get()] { g->open(); }, Qt::QueuedConnection);
    awaitTask([](std::shared_ptr<OnceGate> waited) -> QCoro::Task<void> {
        co_await qCoro(waited.get(), &OnceGate::opened);
    }(gate));
}

} // namespace tessaly::testing
