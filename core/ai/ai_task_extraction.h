#pragma once

#include "core/veska/matrix_task.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::core {

// The system prompt that asks for one plain JSON task, stating the local time.
QString taskExtractionPrompt(const QDateTime& now);

// The pending task an AI answer describes (a Markdown fence around it is
// fine); none without a JSON object or a title. Raises for malformed JSON and
// a member of the wrong type.
std::optional<MatrixTask> parseExtractedTask(const QString& answer, const std::optional<QString>& userId,
                                             const QDateTime& now);

} // namespace tessaly::core
