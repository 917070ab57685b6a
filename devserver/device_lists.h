#pragma once

#include "devserver/server_state.h"

#include <string>
#include <vector>

namespace tessaly::devserver {

struct DeviceListChanges {
    // Users whose devices the user should fetch again.
    std::vector<std::string> changed;
    // Users who no longer share a room with the user.
    std::vector<std::string> left;
};

// Between two stream positions: the user and those sharing a joined room
// with them whose device keys changed, those who came to share a room, and
// those who stopped sharing any.
DeviceListChanges deviceListChanges(ServerState& state, const std::string& userId, std::int64_t from,
                                    std::int64_t to);

} // namespace tessaly::devserver
