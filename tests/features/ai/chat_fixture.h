#pragma once

#include "features/ai/models/ai_session_service.h"
#include "features/ai/models/ai_sessions_notifier.h"
#include "features/ai/models/chat_messages_notifier.h"

#include "tests/core/ai/ai_stand_in_fixture.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/ai/noisy_png.h"

#include <memory>

namespace tessaly::features::ai {

inline const QString kChatUser = QStringLiteral("@an:veska.test");

// The open conversation of one user over the stand-in provider, with the
// session list in temporary preferences.
class ChatFixture : public testing::AiStandInSuite {
protected:
    ChatFixture()
    {
        config.provider = core::AIProvider::openai;
        config.apiKey = QStringLiteral("sk-test");
        config.baseUrl = url(QStringLiteral("/v1"));
        config.model = QStringLiteral("gpt-4o");
        config.imageModel = QStringLiteral("dall-e-3");
        // Without a system prompt the request holds just the conversation, which lets tests
        // compare it as exact JSON.
        config.systemPrompt.clear();
        config.enableAutoFallback = false;
        restart();
    }

    // As after a restart of the app: the stored list read afresh, an empty conversation.
    void restart()
    {
        // The conversation goes first, because its callback dereferences sessions, which is
        // replaced below.
        chat.reset();
        sessionId.set(std::nullopt);
        sessions =
            std::make_unique<AISessionsNotifier>(kChatUser, [this](const QString& text) { errors.append(text); });
        chat = std::make_unique<ChatMessagesNotifier>(ChatMessagesDeps{
            .config = [this] { return config; },
            .client = &client,
            .sessions = [this]() -> AISessionsNotifier& { return *sessions; },
            .currentSessionId = &sessionId,
        });
    }

    const QList<ChatMessage>& messages() const { return chat->value(); }
    // With no messages the index is -1, and value() then returns a default message, so a polling
    // condition may call this early.
    ChatMessage last() const { return chat->value().value(chat->value().size() - 1); }
    // Reads through the service and not from the notifier's memory. An unknown id gives an empty
    // list, just like a session without messages.
    QList<AIChatSessionMessage> stored(const QString& id)
    {
        for (const AIChatSession& session : testing::awaitTask(AISessionService::instance().loadSessions(kChatUser))) {
            if (session.id == id)
                return session.messages;
        }
        return {};
    }
    // The chat requests' message lists, in order.
    QList<nlohmann::ordered_json> requestedMessages()
    {
        QList<nlohmann::ordered_json> lists;
        for (const testing::StandInRequest& request : standIn().requests())
            lists.append(request.json()["messages"]);
        return lists;
    }
    bool waitFor(const std::function<bool()>& condition) { return testing::runUntil(condition); }

    testing::TemporaryPreferences preferences;
    core::AIConfig config;
    QStringList errors;
    // Declared before chat, which keeps a pointer to it, so it is destroyed later.
    platform::ObservableValue<std::optional<QString>> sessionId;
    std::unique_ptr<AISessionsNotifier> sessions;
    std::unique_ptr<ChatMessagesNotifier> chat;
};

} // namespace tessaly::features::ai
