#pragma once

#include "core/veska/micro_date_time.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly::features::ai {

struct AIChatSessionMessage;

// One record of the open assistant conversation; a change is a new record.
struct ChatMessage {
    QString role;
    QString content;
    core::MicroDateTime timestamp;
    // A placeholder, a partial answer or a picture still being made.
    bool isStreaming = false;
    // Base64 pictures: the user's or the generated one.
    std::optional<QStringList> images = std::nullopt;
    std::optional<QStringList> attachmentNames = std::nullopt;
    // Data URIs of PDF and audio attachments, and their names by position.
    std::optional<QStringList> files = std::nullopt;
    std::optional<QStringList> fileNames = std::nullopt;
    // The text of text attachments with their header lines.
    std::optional<QString> fileContext = std::nullopt;
    // Shown, never sent back to the AI and never stored.
    bool isError = false;
    // Lines under an answer, joined by "\n".
    std::optional<QString> note = std::nullopt;

    bool operator==(const ChatMessage&) const = default;
};

// The stored form keeps role, text, time, pictures and names.
AIChatSessionMessage toSessionMessage(const ChatMessage& message);
ChatMessage fromSessionMessage(const AIChatSessionMessage& message);

} // namespace tessaly::features::ai
