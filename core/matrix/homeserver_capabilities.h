#pragma once

#include <QString>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace tessaly::core {

// What a homeserver said it supports; an absent field is unknown.
struct HomeserverCapabilities {
    std::optional<bool> registrationEnabled;
    // The server's "error" text when registration is closed.
    std::optional<QString> registrationError;
    std::vector<nlohmann::ordered_json> registrationFlows;
    // Set when registration answered 429.
    std::optional<std::chrono::milliseconds> retryAfter;
    std::optional<bool> loginFlowsAvailable;
    std::optional<bool> passwordLoginSupported;
    std::optional<bool> ssoLoginSupported;
    std::optional<bool> authMetadataSupported;
    std::optional<bool> changePasswordEnabled;
    std::optional<bool> threePidChangesEnabled;
    std::optional<nlohmann::ordered_json> authMetadata;
    // The metadata could not be read for a reason other than "not recognised".
    bool authMetadataProbeFailed = false;

    // The registration part, from the answer to an empty register request.
    static HomeserverCapabilities fromRegisterProbe(const std::optional<QString>& errcode,
                                                    const std::optional<QString>& error,
                                                    std::vector<nlohmann::ordered_json> flows,
                                                    std::optional<std::chrono::milliseconds> retryAfter, int status);
    // Any flow lists at least one non-empty stage.
    static bool hasValidRegistrationFlow(const std::vector<nlohmann::ordered_json>& flows);
};

} // namespace tessaly::core
