#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include <string>

namespace tessaly::core {

// The encrypted stores' JSON: members stay in the order they were written.
using StoreJson = nlohmann::ordered_json;

// No whitespace; only quotation mark, reverse solidus and control characters
// escaped (lower-case hex); everything else as UTF-8.
std::string compactJson(const StoreJson& value);
// Lower-case hex SHA-256 of the compact JSON: the stores' namespaces and ids.
QString compactJsonDigest(const StoreJson& value);

} // namespace tessaly::core
