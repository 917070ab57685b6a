#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace tessaly::platform::matrix::crypto {

// Readers for peer and server JSON that never throw: a missing or
// wrong-typed member reads as empty.
inline std::string textOf(const nlohmann::ordered_json& object, const char* key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

inline const nlohmann::ordered_json& objectOf(const nlohmann::ordered_json& object, const char* key)
{
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    if (!object.is_object())
        return empty;
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : empty;
}

} // namespace tessaly::platform::matrix::crypto
