#pragma once

#include "core/matrix/homeserver_capabilities.h"

#include <QByteArray>
#include <optional>

// How the answers of the four capability probes are read. An absent answer
// (network failure, time-out) contributes nothing, except for the metadata
// probe, which records the failure.
namespace tessaly::core::capability_probes {

struct ProbeResponse {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    std::optional<QByteArray> retryAfterHeader;
};

// The body as a JSON object; nothing for empty, non-JSON or non-object
// bodies. Raises when the body is invalid in the charset it declares.
std::optional<nlohmann::ordered_json> decode(const ProbeResponse& response);

HomeserverCapabilities registration(const std::optional<ProbeResponse>& response);
HomeserverCapabilities loginFlows(const std::optional<ProbeResponse>& response);
HomeserverCapabilities accountCapabilities(const std::optional<ProbeResponse>& response);
HomeserverCapabilities authMetadata(const std::optional<ProbeResponse>& response);

// Takes the login, account and metadata fields of later where it knows them;
// the registration fields stay, the metadata failure flag comes from later.
HomeserverCapabilities merged(HomeserverCapabilities base, const HomeserverCapabilities& later);

} // namespace tessaly::core::capability_probes
