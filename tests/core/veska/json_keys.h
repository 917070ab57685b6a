#pragma once

#include "core/veska/model_json.h"

#include <string>
#include <vector>

namespace tessaly::core::test {

// An object's keys in the order they are written.
inline std::vector<std::string> keysOf(const ModelJson& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

} // namespace tessaly::core::test
