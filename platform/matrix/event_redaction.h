#pragma once

#include "platform/matrix/sync_changes.h"

#include <nlohmann/json.hpp>
#include <string>

namespace tessaly::platform::matrix {

// The content a redacted event of that type keeps: what room rules depend on.
nlohmann::ordered_json redactedContent(const std::string& type, const nlohmann::ordered_json& content);

// An m.room.encrypted event whose relation in the clear is a reaction's.
bool isEncryptedAnnotation(const StoredEvent& event);

// Reduces target as the redaction asks and records the redaction in its
// unsigned data; false when target was redacted already. An encrypted
// reaction keeps its relation type, so that its removal stays hidden.
bool redactEvent(StoredEvent& target, const StoredEvent& redaction);

} // namespace tessaly::platform::matrix
