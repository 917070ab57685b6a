#pragma once

#include "core/veska/model_json.h"

#include <fstream>
#include <sstream>
#include <string>

namespace tessaly::core::test {

// A fixture file's text without its final line break.
inline std::string fixtureText(const std::string& name)
{
    std::string path(VESKA_FIXTURE_DIR);
    path += '/';
    path += name;
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::string result = text.str();
    while (!result.empty() && result.back() == '\n')
        result.pop_back();
    return result;
}

inline ModelJson fixtureJson(const std::string& name)
{
    return ModelJson::parse(fixtureText(name));
}

// The form in which the fixtures are written.
inline std::string pretty(const ModelJson& json)
{
    return json.dump(2);
}

} // namespace tessaly::core::test
