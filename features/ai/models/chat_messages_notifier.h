#pragma once

#include "core/ai/ai_config.h"
#include "features/ai/models/chat_message.h"
#include "features/ai/models/chat_turn.h"
#include "platform/state/observable.h"

#include <QCoroTask>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {
class DirectAIClient;
}

namespace tessaly::features::ai {

class AISessionsNotifier;

// What the open conversation works with; each is looked up when used.
struct ChatMessagesDeps {
    std::function<core::AIConfig()> config;
    core::DirectAIClient* client = nullptr;
    std::function<AISessionsNotifier&()> sessions;
    platform::ObservableValue<std::optional<QString>>* currentSessionId = nullptr;
};

// The conversation open in the assistant screen. A turn streams its answer
// into the list piece by piece (or makes a picture for an image command) and
// saves the conversation when the answer is complete. Replacing the list
// (switching, a new session, regenerating) stops the running answer, and
// whatever of an earlier turn still arrives is dropped, so an answer only
// ever lands in the conversation it was asked in.
class ChatMessagesNotifier : public platform::ObservableValue<QList<ChatMessage>> {
    Q_OBJECT
public:
    explicit ChatMessagesNotifier(ChatMessagesDeps deps, QObject* parent = nullptr);
    ~ChatMessagesNotifier() override;

    // A streamed answer is running; never during a picture.
    bool isGenerating() const { return bool(stop_); }

    // Ends when the turn has ended; does nothing without anything to send.
    QCoro::Task<void> sendMessage(ChatTurnInput turn);
    void stopGeneration();
    // Sends the last user turn again with all it holds; a turn with nothing
    // left to send leaves the conversation as it is.
    QCoro::Task<void> regenerateLastResponse();
    void switchSession(const QString& sessionId);
    QCoro::Task<void> startNewSession();
    // Stops a running answer; nothing is written afterwards.
    void dispose();

Q_SIGNALS:
    void generatingChanged();

private:
    struct Stop {
        quint64 turn = 0;
        std::function<void()> run;
        explicit operator bool() const { return bool(run); }
    };
    struct Stream;

    // Stops the running answer; later writes of earlier turns are dropped.
    void interrupt();
    void replaceConversation(QList<ChatMessage> messages);
    bool isCurrent(quint64 epoch) const { return !disposed_ && epoch == epoch_; }
    // Replaces one record while the turn's conversation is still shown.
    void writeAt(quint64 epoch, qsizetype position, ChatMessage record);
    QCoro::Task<void> imageTurn(core::AIConfig config, QString prompt, quint64 epoch, qsizetype position);
    QCoro::Task<void> chatTurn(core::AIConfig config, quint64 epoch, qsizetype position);
    static QCoro::Task<void> readPieces(std::shared_ptr<Stream> stream);
    void setStop(Stop stop);
    void saveCurrentSession(quint64 epoch);

    ChatMessagesDeps deps_;
    Stop stop_;
    quint64 epoch_ = 0;
    quint64 turns_ = 0;
    bool disposed_ = false;
};

} // namespace tessaly::features::ai
