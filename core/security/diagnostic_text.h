#pragma once

#include <QString>
#include <nlohmann/json.hpp>

namespace tessaly::core {

// Pieces of the encryption services' debug and log lines.
QString boolText(bool value);
// The member as text: a string as it stands, anything else as JSON, "null" when absent.
QString jsonFieldText(const nlohmann::ordered_json& json, const char* name);

} // namespace tessaly::core
