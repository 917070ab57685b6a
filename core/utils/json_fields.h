#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// Readers of JSON members that take a member of an unexpected type for an
// absent one, so that one malformed event or answer never fails its reader.
namespace tessaly::core::json_fields {

using Json = nlohmann::ordered_json;

inline const Json& objectMember(const Json& object, const char* key)
{
    static const Json none;
    if (!object.is_object())
        return none;
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : none;
}

inline std::optional<QString> stringMember(const Json& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace tessaly::core::json_fields
