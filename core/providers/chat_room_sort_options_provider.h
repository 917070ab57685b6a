#pragma once

#include "core/providers/chat_room_sort_options_notifier.h"
#include "core/rooms/list/chat_room_sorter.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <memory>

namespace tessaly::core {

// The signed-in user's sort options; a new notifier for every user id.
class ChatRoomSortOptionsState : public platform::ObservableValue<ChatRoomSortOptions>, public platform::Buildable {
public:
    void build(platform::Ref& ref) override;
    // The current user's; changes go through it.
    ChatRoomSortOptionsNotifier& notifier() const { return *notifier_; }

private:
    std::shared_ptr<ChatRoomSortOptionsNotifier> notifier_;
};

extern const platform::Provider<ChatRoomSortOptionsState> chatRoomSortOptionsProvider;

} // namespace tessaly::core
