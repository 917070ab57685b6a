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

} // namespace tessaly::core
