/*
 * Answers what a user may do in a room by comparing the user's power level with the level the
 * action needs. Both are looked up from the particular to the general: an entry for the user or
 * event type, then the room's default, then a fixed fallback. The two checks for sending share
 * mayReach and differ in default key and fallback, while mayRedactOthers compares with "redact"
 * directly.
 */
#include "core/social/governance/matrix_social_event_rights.h"

#include "core/social/matrix_social_service.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// Takes whole numbers and numeric strings: 50 and "50" both give 50. For 50.5, "high" or a missing
// key it gives none, and the caller moves on to its next default.
std::optional<int> numberAt(const Json& object, const std::string& key)
{
    const auto it = object.is_object() ? object.find(key) : object.end();
    if (!object.is_object() || it == object.end())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<int>();
    if (it->is_string()) {
        bool ok = false;
        const int level = QString::fromStdString(it->get<std::string>()).toInt(&ok);
        return ok ? std::optional<int>(level) : std::nullopt;
    }
    return std::nullopt;
}

// For a state type without its own entry, a state_default of 75 gives 75; without that key the
// fallback of 50 holds.
int eventLevel(const Json& levels, const std::string& type, const char* defaultKey, int fallback)
{
    if (const auto events = levels.is_object() ? levels.find("events") : levels.end();
        levels.is_object() && events != levels.end()) {
        if (const auto level = numberAt(*events, type))
            return *level;
    }
    return numberAt(levels, defaultKey).value_or(fallback);
}

// The user's level in the room given, not in the session's copy of a room of that id.
int userLevel(const platform::matrix::Room& room, const Json& levels, const std::string& userId)
{
    if (const auto users = levels.is_object() ? levels.find("users") : levels.end(); levels.is_object() && users != levels.end()) {
        if (const auto level = numberAt(*users, userId))
            return *level;
    }
    // Reached only when users has no usable entry for this user, so a creator listed there with 0
    // stays at 0.
    if (const auto create = room.state("m.room.create"); create && create->sender == userId)
        return 100;
    return numberAt(levels, "users_default").value_or(0);
}

Json powerLevels(const platform::matrix::Room& room)
{
    const auto levels = room.state("m.room.power_levels");
    return levels && levels->content.is_object() ? levels->content : Json();
}

bool mayReach(const platform::matrix::Room& room, const std::string& userId, const std::string& type,
              const char* defaultKey, int fallback)
{
    const Json levels = powerLevels(room);
    // A room without readable power levels lets the user send.
    return levels.is_null() || userLevel(room, levels, userId) >= eventLevel(levels, type, defaultKey, fallback);
}

} // namespace

bool maySendSocialEvent(const platform::matrix::Room& room, const std::string& userId, const std::string& type)
{
    return mayReach(room, userId, type, "events_default", 0);
}

bool maySendSocialState(const platform::matrix::Room& room, const std::string& userId, const std::string& type)
{
    return mayReach(room, userId, type, "state_default", 50);
}

bool mayRedactOthers(const platform::matrix::Room& room, const std::string& userId)
{
    // No exception for missing power levels here: the creator then counts as 100 and everyone else
    // as 0, against the 50 needed.
    const Json levels = powerLevels(room);
    return userLevel(room, levels, userId) >= numberAt(levels, "redact").value_or(50);
}

} // namespace tessaly::core
