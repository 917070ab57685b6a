#pragma once

#include "core/ai/ai_config.h"
#include "core/ai/direct_ai_message.h"
#include "features/ai/models/chat_message.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The rules of one assistant turn, apart from its state.
namespace tessaly::features::ai {

// What the user sends in one turn.
struct ChatTurnInput {
    // As typed, not trimmed.
    QString text;
    std::optional<QStringList> attachmentNames = std::nullopt;
    std::optional<QStringList> images = std::nullopt;
    std::optional<QStringList> files = std::nullopt;
    std::optional<QStringList> fileNames = std::nullopt;
    std::optional<QString> fileContext = std::nullopt;
};

// Text, a picture, a file or a text context.
bool hasSomethingToSend(const ChatTurnInput& turn);
// What a user record still holds to send again.
ChatTurnInput resendOf(const ChatMessage& userRecord);
// The session title a first turn gives: at most 32 UTF-16 units and "...".
QString turnTitle(const ChatTurnInput& turn);
// The picture description of "/image", "/ve" or "/taoanh" followed by white
// space (any letter case); none for any other text.
std::optional<QString> imageCommandPrompt(const QString& text);

ChatMessage userRecord(const ChatTurnInput& turn);
ChatMessage answerPlaceholder();
ChatMessage imageProgress(const QString& prompt);
ChatMessage imageResult(const QString& imageModel, const QString& prompt, const QByteArray& bytes);
ChatMessage imageFailure(const QString& failure);
// The text the image path fails with when the model sent no picture.
QString noImageDataText(const QString& imageModel);

// The whole conversation as the AI receives it: no placeholders, no error
// records, no empty records; text attachments ahead of the text.
QList<core::DirectAIMessage> requestMessages(const QList<ChatMessage>& records);
QString fallbackNote(const core::AIConfig& configured, const core::AIConfig& answering);

// How a streamed answer ended.
struct StreamEnd {
    QString received;
    std::optional<QString> fallbackNote;
    // The user's text of the failure.
    std::optional<QString> error;
    bool stopped = false;
};
ChatMessage streamingAnswer(const QString& received, const std::optional<QString>& fallbackNote);
// The answer with its notes, or the error record when nothing arrived.
ChatMessage finalAnswer(const StreamEnd& end);

} // namespace tessaly::features::ai
