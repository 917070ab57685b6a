#include "core/providers/chat_room_sort_options_provider.h"

namespace tessaly::core {

const platform::Provider<platform::ObservableValue<ChatRoomSortOptions>> chatRoomSortOptionsProvider{
    QStringLiteral("chatRoomSortOptionsProvider"), [](platform::ProviderContainer&) {
        return std::make_unique<platform::ObservableValue<ChatRoomSortOptions>>();
    }};

} // namespace tessaly::core
