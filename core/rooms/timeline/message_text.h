#pragma once

#include "core/rooms/timeline/message_enums.h"

#include <QString>
#include <nlohmann/json.hpp>

namespace tessaly::core {

// A message text without the reply quote that clients put before the answer.
QString cleanQuoteFallback(const QString& text);
// Whether a text carries HTML tags, by a prefix test of the common ones.
bool containsHtmlMarkup(const QString& text);
// A message text made fit for one line of a notification or preview.
QString formatNotificationBody(const QString& text);

// Why an encrypted event could not be read, from its error code and text.
DecryptionFailureKind decryptionFailureKindFromContent(const nlohmann::ordered_json& content);

// The relay messages that change a poll or a task instead of showing a row:
// by a marker in the body or the content's own "type".
enum class RelayKind { none, pollVote, pollClose, taskUpdate };
RelayKind relayKindOf(const QString& cleanedBody, const nlohmann::ordered_json& content);
// Whether a body may carry a task record: "[TASK_DATA]:" or a "type" of "task".
bool hasTaskMarker(const QString& body);

} // namespace tessaly::core
