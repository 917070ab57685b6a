#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace tessaly::core {

enum class RoomPushRuleState { notify, mentionsOnly, dontNotify };

// A room's notification level from the account's m.push_rules: an enabled
// override rule for the room that does not notify silences it, an enabled
// room rule that does not notify leaves mentions only.
RoomPushRuleState roomPushRuleState(const nlohmann::ordered_json& pushRules, const std::string& roomId);

} // namespace tessaly::core
