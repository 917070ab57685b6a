/*
 * Reads registration support from the status, error code and flows of a register probe, leaving
 * the flag unset when the answer proves nothing.
 */
#include "core/matrix/homeserver_capabilities.h"

#include <algorithm>

namespace tessaly::core {

HomeserverCapabilities HomeserverCapabilities::fromRegisterProbe(const std::optional<QString>& errcode,
                                                                 const std::optional<QString>& error,
                                                                 std::vector<nlohmann::ordered_json> flows,
                                                                 std::optional<std::chrono::milliseconds> retryAfter,
                                                                 int status)
{
    HomeserverCapabilities result;
    // A 401 is how Matrix asks for the sign-up stages, so with a usable flow it means registration
    // is open. Without one, the flag stays unknown.
    if (status == 401) {
        if (hasValidRegistrationFlow(flows)) {
            result.registrationEnabled = true;
            result.registrationFlows = std::move(flows);
        }
        return result;
    }
    if (status == 429) {
        result.retryAfter = retryAfter;
        return result;
    }
    // An explicit refusal counts even with a 5xx status, while a plain 502 leaves the flag
    // unknown. Of the rest, 200 gives true and 400 or 403 gives false with the server's text.
    const bool refused = errcode == QStringLiteral("M_FORBIDDEN") || errcode == QStringLiteral("M_UNRECOGNIZED");
    if (!refused && status >= 500)
        return result;
    result.registrationEnabled = !refused && status < 400;
    if (!*result.registrationEnabled)
        result.registrationError = error;
    return result;
}

bool HomeserverCapabilities::hasValidRegistrationFlow(const std::vector<nlohmann::ordered_json>& flows)
{
    return std::any_of(flows.begin(), flows.end(), [](const nlohmann::ordered_json& flow) {
        // The key is checked before it is read, because operator[] on a const JSON object requires
        // the key to exist.
        if (!flow.is_object() || !flow.contains("stages") || !flow["stages"].is_array())
            return false;
        const auto& stages = flow["stages"];
        return std::any_of(stages.begin(), stages.end(), [](const nlohmann::ordered_json& stage) {
            return stage.is_string() && !stage.get<std::string>().empty();
        });
    });
}

} // namespace tessaly::core
