#pragma once

#include "devserver/server_state.h"

#include <optional>

namespace tessaly::devserver {

// Room operations with their permission checks, shared by routes and the
// demo seeding.
struct EventDraft {
    std::string type;
    Json content = Json::object();
    std::optional<std::string> stateKey;
    std::string deviceId;
    std::string txnId;
};

const Event& sendEvent(ServerState& state, Room& room, const std::string& sender, EventDraft draft);

// Returns the new room id.
std::string createRoom(ServerState& state, const std::string& creator, const Json& request);

// join, invite, leave (own or kick), ban; unban is leave over a ban.
void changeMembership(ServerState& state, Room& room, const std::string& actor, const std::string& target,
                      const std::string& membership, const Json& extra = Json::object());

const Event& redactEvent(ServerState& state, Room& room, const std::string& actor, const std::string& eventId,
                         const Json& content, const std::string& deviceId, const std::string& txnId);

} // namespace tessaly::devserver
