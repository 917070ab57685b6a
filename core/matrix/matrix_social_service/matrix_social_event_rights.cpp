/*
 * Decides from a room's power levels whether a user may send a given message or state event. Both
 * public checks share mayReach and differ only in the default key and the fallback number, since
 * Matrix asks 0 for messages and 50 for state when the event names no level.
 */
#include "core/matrix/matrix_social_service/matrix_social_event_rights.h"

#include "core/matrix/matrix_social_service/matrix_social_service.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// The entry for the type comes first, then the default key, then the fallback. With events
// {"m.reaction": 0} and events_default 50, a reaction needs 0 and a type without an entry needs
// 50.
int eventLevel(const Json& levels, const std::string& type, const char* defaultKey, int fallback)
{
    const auto numberAt = [](const Json& object, const std::string& key) -> std::optional<int> {
        const auto it = object.is_object() ? object.find(key) : object.end();
        if (!object.is_object() || it == object.end())
            return std::nullopt;
        if (it->is_number_integer())
            return it->get<int>();
        // A level written as text is accepted, so "50" reads as 50. Text that is no number counts
        // as absent and the next source decides.
        if (it->is_string()) {
            bool ok = false;
            const int level = QString::fromStdString(it->get<std::string>()).toInt(&ok);
            return ok ? std::optional<int>(level) : std::nullopt;
        }
        return std::nullopt;
    };
    if (const auto events = levels.is_object() ? levels.find("events") : levels.end();
        levels.is_object() && events != levels.end()) {
        if (const auto level = numberAt(*events, type))
            return *level;
    }
    return numberAt(levels, defaultKey).value_or(fallback);
}

bool mayReach(const platform::matrix::Room& room, const std::string& userId, const std::string& type,
              const char* defaultKey, int fallback)
{
    const auto levels = room.state("m.room.power_levels");
    // A room without readable power levels restricts nobody here.
    if (!levels || !levels->content.is_object())
        return true;
    const int mine = MatrixSocialService::getUserPowerLevelInRoom(QString::fromStdString(room.id()),
                                                                  QString::fromStdString(userId));
    return mine >= eventLevel(levels->content, type, defaultKey, fallback);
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

} // namespace tessaly::core
