/*
 * Defines the providers behind the AI chat and how their values are rebuilt. The three build
 * methods watch the current user id, so a change of user empties the texts and replaces the
 * notifiers. Other dependencies are read without watching, so that a change in them does not
 * discard the open conversation.
 */
#include "features/ai/providers/ai_session_providers.h"

#include "core/providers/ai_providers.h"
#include "core/providers/session_providers.h"
#include "core/ai/direct_ai_client.h"

namespace tessaly::features::ai {

void PerUserText::build(platform::Ref& ref)
{
    // The value is not used; watching it is what makes build run again for another user.
    ref.watch(core::currentUserIdProvider);
    set(std::nullopt);
}

void AISessionsState::build(platform::Ref& ref)
{
    const std::optional<QString> userId = ref.watch(core::currentUserIdProvider).value();
    // The callback below holds this reference, so the provider's value must outlive the notifier
    // that reports through it.
    PerUserText& saveError = ref.read(aiHistorySaveErrorProvider);
    follow(ref,
           std::make_shared<AISessionsNotifier>(userId, [&saveError](const QString& text) { saveError.set(text); }));
}

void ChatMessagesState::build(platform::Ref& ref)
{
    ref.watch(core::currentUserIdProvider);
    core::AIConfigState& config = ref.read(core::aiConfigProvider);
    AISessionsState& sessions = ref.read(aiSessionsProvider);
    // Configuration and sessions are passed as functions, so each use sees the current one. The
    // sessions notifier is replaced when the user changes, and a stored reference would stay with
    // the old one. The client pointer, in contrast, is taken once per build.
    ChatMessagesDeps deps{
        .config = [&config] { return config.value(); },
        .client = ref.read(directAiClientProvider).value(),
        .sessions = [&sessions]() -> AISessionsNotifier& { return sessions.notifier(); },
        .currentSessionId = &ref.read(currentSessionIdProvider),
    };
    follow(ref, std::make_shared<ChatMessagesNotifier>(std::move(deps)));
}

const platform::Provider<PerUserText> currentSessionIdProvider{
    QStringLiteral("currentSessionIdProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<PerUserText>(); }};

const platform::Provider<PerUserText> aiHistorySaveErrorProvider{
    QStringLiteral("aiHistorySaveErrorProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<PerUserText>(); }};

const platform::Provider<AISessionsState> aiSessionsProvider{
    QStringLiteral("aiSessionsProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<AISessionsState>(); }};

const platform::Provider<ChatMessagesState> chatMessagesProvider{
    QStringLiteral("chatMessagesProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<ChatMessagesState>(); }};

const platform::Provider<platform::ObservableValue<core::DirectAIClient*>> directAiClientProvider{
    QStringLiteral("directAiClientProvider"), [](platform::ProviderContainer&) {
        // Holds only a pointer; the client belongs to the process, not to this provider.
        return std::make_unique<platform::ObservableValue<core::DirectAIClient*>>(&core::DirectAIClient::instance());
    }};

} // namespace tessaly::features::ai
