#include "core/providers/chat_preferences_provider.h"

#include "core/services/chat_preferences_service.h"

namespace tessaly::core {

ChatPreferencesNotifier::ChatPreferencesNotifier(ChatPreferencesService& service, QObject* parent)
    : ObservableValue(service.current(), parent)
{
    connect(&service, &ChatPreferencesService::changes, this,
            [this](const ChatPreferences& preferences) { set(preferences); });
}

const platform::Provider<ChatPreferencesNotifier> chatPreferencesProvider{
    QStringLiteral("chatPreferences"), [](platform::ProviderContainer&) {
        return std::make_unique<ChatPreferencesNotifier>(ChatPreferencesService::instance());
    }};

} // namespace tessaly::core
