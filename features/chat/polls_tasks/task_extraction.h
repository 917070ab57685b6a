#pragma once

#include "core/veska/matrix_task.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::features::chat {

class DirectAIClient;

// The system prompt that asks for one plain JSON task, with the local time.
QString taskExtractionPrompt(const QDateTime& now);

// The pending task an AI answer describes; none without a non-empty title
// or for an answer that is not one JSON object (a Markdown fence around it is fine).
std::optional<core::MatrixTask> parseExtractedTask(const QString& answer, const QString& userId,
                                                   const QDateTime& now);

// Asks the AI client for the task in a chat text, waiting at most 25 s.
// Every failure is logged and yields none; it never throws.
QCoro::Task<std::optional<core::MatrixTask>> extractTaskFromText(DirectAIClient* client, QString userId, QString text);

} // namespace tessaly::features::chat
