#pragma once

#include "core/services/chat_preferences.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

namespace tessaly::core {

class ChatPreferencesService;

// The service's current chat preferences, then every change it publishes.
class ChatPreferencesNotifier : public platform::ObservableValue<ChatPreferences> {
public:
    explicit ChatPreferencesNotifier(ChatPreferencesService& service, QObject* parent = nullptr);
};

extern const platform::Provider<ChatPreferencesNotifier> chatPreferencesProvider;
// The holder starts from the service's current value, so its latest value is
// always the current one.
inline const platform::Provider<ChatPreferencesNotifier>& currentChatPreferencesProvider = chatPreferencesProvider;

} // namespace tessaly::core
