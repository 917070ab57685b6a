#pragma once

#include "core/providers/followed_notifier.h"
#include "features/ai/models/ai_chat_session.h"
#include "features/ai/models/ai_sessions_notifier.h"
#include "features/ai/models/chat_message.h"
#include "features/ai/models/chat_messages_notifier.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QList>
#include <QString>
#include <optional>

namespace tessaly::core {
class DirectAIClient;
}

namespace tessaly::features::ai {

// An optional text that starts empty for every signed-in user.
class PerUserText : public platform::ObservableValue<std::optional<QString>>, public platform::Buildable {
public:
    void build(platform::Ref& ref) override;
};

// The current user's stored conversations; updates go through its notifier.
class AISessionsState : public core::FollowedNotifier<AISessionsNotifier> {
public:
    void build(platform::Ref& ref) override;
};

// The current user's open conversation; a new, empty one for every user.
class ChatMessagesState : public core::FollowedNotifier<ChatMessagesNotifier> {
public:
    void build(platform::Ref& ref) override;
};

// The id of the open session.
extern const platform::Provider<PerUserText> currentSessionIdProvider;
// The last history save error to show; the screen empties it once shown.
extern const platform::Provider<PerUserText> aiHistorySaveErrorProvider;
extern const platform::Provider<AISessionsState> aiSessionsProvider;
extern const platform::Provider<ChatMessagesState> chatMessagesProvider;
// The client the assistant asks: the process-wide one.
extern const platform::Provider<platform::ObservableValue<core::DirectAIClient*>> directAiClientProvider;

} // namespace tessaly::features::ai
