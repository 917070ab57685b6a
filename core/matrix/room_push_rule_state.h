#pragma once

#include <QCoroTask>
#include <nlohmann/json.hpp>
#include <string>

namespace tessaly::platform::matrix {
class MatrixApi;
}

namespace tessaly::core {

enum class RoomPushRuleState { notify, mentionsOnly, dontNotify };

// A room's notification level from the account's m.push_rules: an enabled
// override rule for the room that does not notify silences it, an enabled
// room rule that does not notify leaves mentions only.
RoomPushRuleState roomPushRuleState(const nlohmann::ordered_json& pushRules, const std::string& roomId);
// Writes the rules that give the room that level: a silent override, a
// silent room rule, or neither.
QCoro::Task<void> applyRoomPushRuleState(platform::matrix::MatrixApi& api, std::string roomId, RoomPushRuleState state);

} // namespace tessaly::core
