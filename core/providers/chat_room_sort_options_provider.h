#pragma once

#include "core/rooms/chat_room_sorter.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

namespace tessaly::core {

// The room list's sort options; the defaults until a writer changes them.
extern const platform::Provider<platform::ObservableValue<ChatRoomSortOptions>> chatRoomSortOptionsProvider;

} // namespace tessaly::core
