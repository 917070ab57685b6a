#pragma once

#include "core/veska/model_json.h"

#include <QString>

// How a message body is told to carry a poll, a task or an update of one.
// The type tests include the closing quote of the type, so a vote is never
// taken for a poll and a task update never for a task.
namespace tessaly::core {

bool isPollMessageBody(const QString& body);
// "[TASK_DATA]:" or a "type" of "task".
bool isTaskMessageBody(const QString& body);

// The relay messages that change a poll or a task instead of showing a row:
// by a marker in the body or the content's own "type".
enum class RelayKind { none, pollVote, pollClose, taskUpdate };
RelayKind relayKindOf(const QString& body, const ModelJson& content);

} // namespace tessaly::core
