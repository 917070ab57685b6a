#pragma once

#include "platform/matrix/sync_changes.h"

#include <nlohmann/json.hpp>
#include <string>

namespace tessaly::platform::matrix {

// The content a redacted event of that type keeps: what room rules depend on.
nlohmann::ordered_json redactedContent(const std::string& type, const nlohmann::ordered_json& content);

// Reduces target as the redaction asks and records the redaction in its
// unsigned data; false when target was redacted already.
bool redactEvent(StoredEvent& target, const StoredEvent& redaction);

} // namespace tessaly::platform::matrix
