#pragma once

#include "core/matrix/matrix_service_state.h"
#include "core/services/platform_release_info.h"

#include <QString>
#include <optional>

namespace tessaly::features::settings {

// The account header's connection line and the colour of its dot.
struct HubConnectionLine {
    QString text;
    quint32 color = 0;
};

// Green with the homeserver's host (the public homeserver's without one)
// while logged in or syncing; red in error; amber otherwise.
HubConnectionLine hubConnectionLine(core::MatrixServiceState state, const std::optional<QString>& homeserverUrl);

// The about entry's subtitle: the newer release and the running one when a
// build above the running one is known, else the running version and the
// operating company.
QString hubVersionLine(const std::optional<core::PlatformReleaseInfo>& latest);
bool hubKnowsNewerBuild(const std::optional<core::PlatformReleaseInfo>& latest);

// The developer sync entry's subtitle; the server is "Chưa xác định" without a client.
QString hubSyncLine(const std::optional<QString>& homeserverUrl, core::MatrixServiceState state);

} // namespace tessaly::features::settings
