#pragma once

#include "devserver/server_state.h"

#include <optional>

namespace tessaly::devserver {

struct SyncFilter {
    int timelineLimit = 10;
    bool lazyLoadMembers = false;
    bool includeLeave = false;
    // nullopt: all state types.
    std::optional<std::vector<std::string>> stateTypes;
};

// Reads the parts of a Matrix filter this server honours.
SyncFilter parseSyncFilter(const Json& filter);

struct SyncRequest {
    std::string userId;
    std::string deviceId;
    // -1 for an initial sync.
    std::int64_t since = -1;
    bool fullState = false;
    SyncFilter filter;
};

struct SyncResult {
    Json body;
    // False when nothing happened for the user since the token.
    bool hasUpdates = false;
};

SyncResult buildSync(ServerState& state, const SyncRequest& request);

// Position tokens: "s123" for sync, "t123" for pagination; both name a stream position.
std::string streamToken(char prefix, std::int64_t pos);
std::optional<std::int64_t> parseStreamToken(const std::string& token);

// Unread messages from others after the user's read receipt.
int unreadCount(const ServerState& state, const Room& room, const std::string& userId);

} // namespace tessaly::devserver
