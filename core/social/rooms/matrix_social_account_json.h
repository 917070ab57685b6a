#pragma once

#include "core/veska/model_json.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace tessaly::core {

// The signed-in user's account data of that type as the service reads it, in its key order; an empty object without it.
ModelJson socialAccountJson(const char* type);
// The value under key when the account data holds one; null otherwise.
ModelJson socialAccountValue(const char* type, const char* key);

// The first of the keys with a value, in its text form and trimmed; none when that is empty.
std::optional<QString> trimmedJsonText(const ModelJson& data, std::initializer_list<std::string_view> keys);
// The same for a name or a text, which only a string gives.
std::optional<QString> trimmedJsonString(const ModelJson& data, std::initializer_list<std::string_view> keys);
// The trimmed "event_id" of the content's "m.relates_to"; none without one.
std::optional<QString> relatedEventId(const ModelJson& content);

} // namespace tessaly::core
