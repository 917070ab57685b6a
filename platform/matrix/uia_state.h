#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {

// What a 401 user-interactive auth answer asks for.
struct UiaState {
    std::vector<std::vector<std::string>> flows;
    std::vector<std::string> completed;
    std::optional<std::string> session;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The server's complaint about the last attempted stage, if any.
    std::optional<std::string> errcode;

    // Throws MatrixError (MalformedResponse) when the body has no usable flows.
    static UiaState parse(const nlohmann::ordered_json& body);

    // The first stage not yet done of the first flow that starts with the
    // completed stages; nullopt when no flow fits or all are done.
    std::optional<std::string> nextStage() const;
    // The stage each such flow asks for next, each named once, in flow order.
    std::vector<std::string> nextStages() const;
    // "The server asks for authentication (a, b)", naming nextStages().
    std::string describe() const;
};

} // namespace tessaly::platform::matrix
