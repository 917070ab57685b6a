/*
 * Lets coroutines wait for one event through a shared one-shot flag and its signal.
 */
#include "features/chat/composer/completion_gate.h"

#include <QCoroSignal>

namespace tessaly::features::chat {

std::shared_ptr<CompletionGate> CompletionGate::opened()
{
    auto gate = std::make_shared<CompletionGate>();
    gate->open();
    return gate;
}

void CompletionGate::open()
{
    if (open_)
        return;
    open_ = true;
    Q_EMIT openedNow();
}

QCoro::Task<void> CompletionGate::wait(std::shared_ptr<CompletionGate> gate)
{
    // An open gate never emits again, so waiting for the signal then would hang.
    if (!gate->isOpen())
        co_await qCoro(gate.get(), &CompletionGate::openedNow);
}

} // namespace tessaly::features::chat
