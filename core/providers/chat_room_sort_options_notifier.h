#pragma once

#include "core/rooms/list/chat_room_sort_options.h"
#include "platform/state/observable.h"

#include <QCoroTask>
#include <optional>

namespace tessaly::core {

// One user's stored room list order. Starts from the room service's options,
// then takes the user's stored choice, which the room service then sorts by.
class ChatRoomSortOptionsNotifier : public platform::ObservableValue<ChatRoomSortOptions> {
public:
    explicit ChatRoomSortOptionsNotifier(const std::optional<QString>& userId, QObject* parent = nullptr);

    // The preference key of the user: the trimmed id unchanged, "guest" without one.
    static QString storageKey(const std::optional<QString>& userId);

    // Each completes once the value is stored; an unchanged value stores nothing.
    QCoro::Task<void> setMode(ChatRoomSortMode mode);
    QCoro::Task<void> setKeepPinnedOrder(bool keepPinnedOrder);
    QCoro::Task<void> setDeprioritizeMuted(bool deprioritizeMuted);
    QCoro::Task<void> update(ChatRoomSortOptions options);
    QCoro::Task<void> resetToDefault();

    // A stored choice read afterwards changes nothing.
    void dispose() { disposed_ = true; }

private:
    void load();
    void persist(const ChatRoomSortOptions& options);

    QString key_;
    bool disposed_ = false;
};

} // namespace tessaly::core
