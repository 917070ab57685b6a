/*
 * Turns flags and JSON members into words for log lines.
 */
#include "core/security/diagnostic_text.h"

namespace tessaly::core {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString jsonFieldText(const nlohmann::ordered_json& json, const char* name)
{
    const auto it = json.find(name);
    if (it == json.end())
        return QStringLiteral("null");
    // A member that holds JSON null also gives "null", just like an absent one.
    return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
}

} // namespace tessaly::core
