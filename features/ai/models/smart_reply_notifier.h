#pragma once

#include "core/ai/ai_config.h"
#include "core/veska/ai_message.h"
#include "platform/state/observable.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

namespace tessaly::core {
class DirectAIClient;
}

namespace tessaly::features::ai {

struct SmartReplyState {
    // At most three, in the AI's order.
    QStringList suggestions;
    bool isLoading = false;
    std::optional<QString> error;

    bool operator==(const SmartReplyState&) const = default;
};

// Where the messages come from: content of an encrypted room goes to the AI
// only with the room's consent, and then only to the configured provider.
struct SmartReplyRoom {
    bool encrypted = false;
    bool consented = false;
};

// Quick reply suggestions for one room, one request at a time.
class SmartReplyNotifier : public platform::ObservableValue<SmartReplyState> {
    Q_OBJECT
public:
    using ConfigLoader = std::function<QCoro::Task<core::AIConfig>(std::optional<QString> userId)>;

    // The process's configuration store and AI client unless a test hands in others.
    explicit SmartReplyNotifier(std::optional<QString> userId, core::DirectAIClient* client = nullptr,
                                ConfigLoader loadConfig = {}, QObject* parent = nullptr);

    // Messages oldest first. Ignored while a request runs, for no messages
    // and for an encrypted room without consent.
    QCoro::Task<void> generateSuggestions(QList<core::AiMessage> messages, SmartReplyRoom room = {});
    void clear();
    // A request that ends afterwards changes nothing.
    void dispose();

    // The user message: the last five messages as "Tôi" and "Đối phương".
    static QString conversationPrompt(const QList<core::AiMessage>& messages);
    static QString systemInstruction();
    // Up to three non-empty texts of a JSON array, fences removed.
    static QStringList parseSuggestions(const QString& answer);

private:
    std::optional<QString> userId_;
    core::DirectAIClient& client_;
    ConfigLoader loadConfig_;
    bool disposed_ = false;
};

} // namespace tessaly::features::ai
