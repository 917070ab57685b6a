#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace tessaly::core {

// Key order matters: the JSON form of posts is a storage format.
using ModelJson = nlohmann::ordered_json;

// A present JSON value of the wrong type; the whole record read fails.
class ModelJsonError : public std::runtime_error {
public:
    ModelJsonError(const std::string& key, const std::string& expected)
        : std::runtime_error("JSON field \"" + key + "\" is not " + expected), key_(key)
    {
    }

    const std::string& key() const { return key_; }

private:
    std::string key_;
};

} // namespace tessaly::core
