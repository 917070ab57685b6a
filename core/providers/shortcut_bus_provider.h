#pragma once

#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::core {

enum class ChatShortcutAction {
    focusComposer,
    uploadFile,
    startVoiceMessage,
    editLastMessage,
    markRoomRead,
    focusRoomSearch,
    snipWithApp,
    snipWithoutApp,
};

// A shortcut the desktop frame caught, for the room selected at the time;
// no room id means any room.
struct ChatShortcutEvent {
    ChatShortcutAction action;
    std::optional<QString> roomId;

    // Whether a receiver bound to the room should react.
    bool appliesTo(const QString& receiverRoomId) const { return !roomId || *roomId == receiverRoomId; }
    bool operator==(const ChatShortcutEvent&) const = default;
};

namespace shortcut_bus_detail {
struct Listening;
}

// A listener's place on the bus: nothing reaches it once this is cancelled
// or destroyed, or once its context is gone.
class ChatShortcutSubscription {
public:
    ChatShortcutSubscription() = default;
    ChatShortcutSubscription(ChatShortcutSubscription&& other) noexcept = default;
    ChatShortcutSubscription& operator=(ChatShortcutSubscription&& other) noexcept;
    ~ChatShortcutSubscription();

    void cancel();

private:
    friend class ChatShortcutBus;
    explicit ChatShortcutSubscription(std::weak_ptr<shortcut_bus_detail::Listening> listening)
        : listening_(std::move(listening)) {}

    std::weak_ptr<shortcut_bus_detail::Listening> listening_;
};

// Carries shortcut events from the desktop frame to the chat views. Each
// listener gets the events published while it listens, in order, each one
// after the dispatching call has returned; nothing is replayed.
class ChatShortcutBus : public platform::Observable {
    Q_OBJECT
public:
    using Listener = std::function<void(const ChatShortcutEvent&)>;

    using Observable::Observable;
    // Closes the bus.
    ~ChatShortcutBus() override;

    // Nothing happens once the bus is closed.
    void dispatch(ChatShortcutAction action, std::optional<QString> roomId = std::nullopt);
    // Deliveries run on the context's thread; onClosed runs once when the
    // bus closes (soon, for a bus already closed) while it still listens.
    [[nodiscard]] ChatShortcutSubscription stream(QObject* context, Listener onEvent,
                                                  std::function<void()> onClosed = {});
    void dispose();

private:
    std::vector<std::shared_ptr<shortcut_bus_detail::Listening>> listeners_;
    bool closed_ = false;
};

// The one bus of the app, kept as long as the provider container.
extern const platform::Provider<ChatShortcutBus> chatShortcutBusProvider;

} // namespace tessaly::core
