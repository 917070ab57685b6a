/*
 * Reads required members out of a peer's JSON and throws a VerificationFailure with
 * m.invalid_message when one is absent or has the wrong type, so a caller never goes on without a
 * usable value.
 */
#include "platform/matrix/verification/verification_failure.h"

#include "platform/matrix/verification/verification_cancel.h"

#include <algorithm>

namespace tessaly::platform::matrix::verification {
namespace {

VerificationFailure malformed(const char* member)
{
    return {cancel_code::invalidMessage, std::string("missing or malformed ") + member};
}

} // namespace

std::string requiredText(const nlohmann::ordered_json& content, const char* member)
{
    const auto it = content.find(member);
    if (it == content.end() || !it->is_string())
        throw malformed(member);
    return it->get<std::string>();
}

std::vector<std::string> requiredTexts(const nlohmann::ordered_json& content, const char* member)
{
    const auto it = content.find(member);
    // An empty array passes, since all_of holds for no items; checkOffer then refuses it as
    // m.unknown_method.
    if (it == content.end() || !it->is_array() ||
        !std::all_of(it->begin(), it->end(), [](const nlohmann::ordered_json& item) { return item.is_string(); }))
        throw malformed(member);
    return it->get<std::vector<std::string>>();
}

} // namespace tessaly::platform::matrix::verification
