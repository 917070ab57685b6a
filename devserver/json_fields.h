#pragma once

#include "devserver/matrix_error.h"

#include <QByteArray>

#include <optional>
#include <string>
#include <vector>

namespace tessaly::devserver {

// Parses a request body that must be a JSON object; empty bodies count as {}.
Json parseObjectBody(const QByteArray& body);

// Typed field readers: absent gives nullopt, a wrong type is M_BAD_JSON.
std::optional<std::string> optString(const Json& object, const char* key);
std::string requireString(const Json& object, const char* key);
std::optional<bool> optBool(const Json& object, const char* key);
std::optional<long long> optInt(const Json& object, const char* key);
std::optional<Json> optObject(const Json& object, const char* key);
std::vector<std::string> optStringList(const Json& object, const char* key);

// Key order carries no meaning in signed JSON.
bool sameJson(const Json& a, const Json& b);

} // namespace tessaly::devserver
