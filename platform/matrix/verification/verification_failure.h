#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace tessaly::platform::matrix::verification {

// A step that ends the verification with that cancel code; thrown by the
// steps and turned into an m.key.verification.cancel by the request.
struct VerificationFailure {
    std::string_view code;
    std::string reason;
};

// Readers of peer content that fail with m.invalid_message.
std::string requiredText(const nlohmann::ordered_json& content, const char* member);
std::vector<std::string> requiredTexts(const nlohmann::ordered_json& content, const char* member);

} // namespace tessaly::platform::matrix::verification
