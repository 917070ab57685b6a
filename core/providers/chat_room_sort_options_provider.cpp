#include "core/providers/chat_room_sort_options_provider.h"

#include "core/providers/session_providers.h"

namespace tessaly::core {

void ChatRoomSortOptionsState::build(platform::Ref& ref)
{
    auto notifier = std::make_shared<ChatRoomSortOptionsNotifier>(ref.watch(currentUserIdProvider).value());
    ref.onDispose([notifier] { notifier->dispose(); });
    QObject::connect(notifier.get(), &platform::Observable::changed, ref.scope(),
                     [this, source = notifier.get()] { set(source->value()); });
    notifier_ = std::move(notifier);
    set(notifier_->value());
}

const platform::Provider<ChatRoomSortOptionsState> chatRoomSortOptionsProvider{
    QStringLiteral("chatRoomSortOptionsProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<ChatRoomSortOptionsState>(); }};

} // namespace tessaly::core
