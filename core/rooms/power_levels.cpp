/*
 * Answers permission questions from a room's m.room.power_levels state, read anew on each call,
 * with defaults when the event or an entry is missing. maySendState() compares the level an event
 * type requires with the result of powerLevelOf().
 */
#include "core/rooms/power_levels.h"

#include "platform/matrix/room.h"

#include <string_view>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// A string such as "50" or a fraction counts as missing, so callers fall back to their default.
std::optional<int> integerIn(const Json& object, const std::string& key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? std::optional(found->get<int>()) : std::nullopt;
}

} // namespace

int powerLevelOf(const platform::matrix::Room& room, const QString& userId)
{
    const auto levels = room.state("m.room.power_levels");
    if (!levels || userId.isEmpty())
        return 0;
    const Json& content = levels->content;
    if (!content.is_object())
        return 0;
    // An own entry of 0 is found too and wins over users_default.
    if (const auto own = integerIn(content.value("users", Json()), userId.toStdString()))
        return *own;
    return integerIn(content, "users_default").value_or(0);
}

int membershipActionLevel(const platform::matrix::Room& room, const char* action)
{
    // The string_view compares characters; == on two bare pointers would compare addresses.
    const int fallback = std::string_view(action) == "invite" ? 0 : 50;
    const auto levels = room.state("m.room.power_levels");
    return levels ? integerIn(levels->content, action).value_or(fallback) : fallback;
}

bool maySendState(const platform::matrix::Room& room, const QString& userId, const char* type)
{
    const auto levels = room.state("m.room.power_levels");
    if (!levels)
        return true;
    const Json& content = levels->content;
    const int required = integerIn(content.is_object() ? content.value("events", Json()) : Json(), type)
                             .value_or(integerIn(content, "state_default").value_or(50));
    // Equality is enough: level 50 passes a required 50.
    return powerLevelOf(room, userId) >= required;
}

} // namespace tessaly::core
