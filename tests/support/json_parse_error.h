#pragma once

#include <exception>
#include <nlohmann/json.hpp>

namespace tessaly::testing {

// What the JSON parser raises for an answer cut off midway.
inline std::exception_ptr jsonParseError()
{
    try {
        (void)nlohmann::json::parse("{\"a\":");
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace tessaly::testing
