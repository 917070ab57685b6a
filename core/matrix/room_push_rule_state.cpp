/*
 * Converts between a room's notification level and the push rules behind it. Reading checks
 * override rules before room rules, so a silent override decides even when a silent room rule
 * exists too. Writing first deletes the room's rules that don't belong to the new level, then sets
 * at most one. Silence is written as an empty action list, which notifies() reads back as silent.
 */
#include "core/matrix/room_push_rule_state.h"

#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_error.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

bool notifies(const Json& rule)
{
    // A missing list counts as silent, like [] or ["dont_notify"]; only an entry equal to the
    // string "notify" makes the rule loud.
    const Json actions = rule.value("actions", Json::array());
    return actions.is_array() && std::find(actions.begin(), actions.end(), Json("notify")) != actions.end();
}

// An override names the room by its id or by a room_id condition.
bool overridesRoom(const Json& rule, const std::string& roomId)
{
    // Compared as JSON values, so a missing or non-string rule_id is simply unequal instead of
    // raising a type error.
    if (rule.value("rule_id", Json()) == roomId)
        return true;
    const Json conditions = rule.value("conditions", Json::array());
    return conditions.is_array() && std::any_of(conditions.begin(), conditions.end(), [&](const Json& condition) {
               return condition.is_object() && condition.value("kind", Json()) == "event_match" &&
                      condition.value("key", Json()) == "room_id" && condition.value("pattern", Json()) == roomId;
           });
}

// Returns the first enabled match, or null. The pointer leads into the given document and is valid
// only while that document lives unchanged.
const Json* enabledRule(const Json& global, const char* kind, const auto& matches)
{
    const auto rules = global.find(kind);
    if (rules == global.end() || !rules->is_array())
        return nullptr;
    // A rule without an "enabled" key counts as enabled.
    for (const Json& rule : *rules)
        if (rule.is_object() && rule.value("enabled", Json(true)) != false && matches(rule))
            return &rule;
    return nullptr;
}

// A rule already gone is as good as removed.
QCoro::Task<void> removeRule(platform::matrix::MatrixApi& api, const char* kind, const std::string& roomId)
{
    try {
        co_await api.deletePushRule(kind, roomId);
    } catch (const platform::matrix::MatrixError& error) {
        // Other errors leave the coroutine, so applyRoomPushRuleState stops before its remaining
        // requests.
        if (!platform::matrix::isNotFound(error))
            throw;
    }
}

} // namespace

QCoro::Task<void> applyRoomPushRuleState(platform::matrix::MatrixApi& api, std::string roomId, RoomPushRuleState state)
{
    // The target level keeps its own kind of rule: dontNotify removes the room rule, mentionsOnly
    // removes the override, and notify removes both. The requests run one after another, so a
    // failure leaves the earlier ones in effect.
    if (state != RoomPushRuleState::dontNotify)
        co_await removeRule(api, "override", roomId);
    if (state != RoomPushRuleState::mentionsOnly)
        co_await removeRule(api, "room", roomId);
    if (state == RoomPushRuleState::dontNotify) {
        Json condition = {{"kind", "event_match"}, {"key", "room_id"}, {"pattern", roomId}};
        Json rule = {{"actions", Json::array()}, {"conditions", Json::array({condition})}};
        co_await api.setPushRule("override", roomId, std::move(rule));
    } else if (state == RoomPushRuleState::mentionsOnly) {
        Json rule = {{"actions", Json::array()}};
        co_await api.setPushRule("room", roomId, std::move(rule));
    }
}

RoomPushRuleState roomPushRuleState(const Json& pushRules, const std::string& roomId)
{
    if (!pushRules.is_object() || !pushRules.contains("global") || !pushRules["global"].is_object())
        return RoomPushRuleState::notify;
    const Json& global = pushRules["global"];
    const auto overrides = [&](const Json& rule) { return overridesRoom(rule, roomId); };
    // An override that notifies does not end the search; the room rule is still looked at.
    if (const Json* rule = enabledRule(global, "override", overrides); rule && !notifies(*rule))
        return RoomPushRuleState::dontNotify;
    const auto named = [&](const Json& rule) { return rule.value("rule_id", Json()) == roomId; };
    if (const Json* rule = enabledRule(global, "room", named); rule && !notifies(*rule))
        return RoomPushRuleState::mentionsOnly;
    return RoomPushRuleState::notify;
}

} // namespace tessaly::core
