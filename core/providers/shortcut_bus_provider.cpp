#include "core/providers/shortcut_bus_provider.h"

#include <QMetaObject>
#include <algorithm>
#include <utility>

namespace tessaly::core {
namespace shortcut_bus_detail {

// Shared by the bus, its subscription and the deliveries on their way, so
// that a delivery can tell whether its listener still listens, even after
// the bus has gone.
struct Listening {
    QPointer<QObject> context;
    ChatShortcutBus::Listener onEvent;
    std::function<void()> onClosed;
    bool active = true;

    void post(std::function<void()> call) const
    {
        if (context)
            QMetaObject::invokeMethod(context.data(), std::move(call), Qt::QueuedConnection);
    }
};

} // namespace shortcut_bus_detail

using shortcut_bus_detail::Listening;

namespace {

// After the events already on their way to it.
void postEnd(const std::shared_ptr<Listening>& listening)
{
    listening->post([listening] {
        if (!std::exchange(listening->active, false))
            return;
        if (listening->onClosed)
            listening->onClosed();
    });
}

} // namespace

ChatShortcutSubscription& ChatShortcutSubscription::operator=(ChatShortcutSubscription&& other) noexcept
{
    if (this != &other) {
        cancel();
        listening_ = std::move(other.listening_);
    }
    return *this;
}

ChatShortcutSubscription::~ChatShortcutSubscription()
{
    cancel();
}

void ChatShortcutSubscription::cancel()
{
    if (const auto listening = listening_.lock())
        listening->active = false;
    listening_.reset();
}

ChatShortcutBus::~ChatShortcutBus()
{
    dispose();
}

void ChatShortcutBus::dispatch(ChatShortcutAction action, std::optional<QString> roomId)
{
    if (closed_)
        return;
    std::erase_if(listeners_, [](const auto& listening) { return !listening->active || !listening->context; });
    const ChatShortcutEvent event{action, std::move(roomId)};
    for (const auto& listening : listeners_) {
        // Queued: heard only after the dispatcher returns, and only by a
        // listener still listening then.
        listening->post([listening, event] {
            if (listening->active)
                listening->onEvent(event);
        });
    }
}

ChatShortcutSubscription ChatShortcutBus::stream(QObject* context, Listener onEvent, std::function<void()> onClosed)
{
    auto listening = std::make_shared<Listening>(Listening{context, std::move(onEvent), std::move(onClosed)});
    if (closed_)
        postEnd(listening);
    else
        listeners_.push_back(listening);
    return ChatShortcutSubscription(listening);
}

void ChatShortcutBus::dispose()
{
    if (std::exchange(closed_, true))
        return;
    for (const auto& listening : std::exchange(listeners_, {}))
        postEnd(listening);
}

const platform::Provider<ChatShortcutBus> chatShortcutBusProvider{
    QStringLiteral("chatShortcutBus"),
    [](platform::ProviderContainer&) { return std::make_unique<ChatShortcutBus>(); }};

} // namespace tessaly::core
