#pragma once

#include <string>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::core {

// Whether the room's power levels let the user send message events of that type.
bool maySendSocialEvent(const platform::matrix::Room& room, const std::string& userId, const std::string& type);
// The same for state events of that type, "state_default" where the type has no level of its own.
bool maySendSocialState(const platform::matrix::Room& room, const std::string& userId, const std::string& type);
// Whether the room's power levels let the user redact other members' events.
bool mayRedactOthers(const platform::matrix::Room& room, const std::string& userId);

} // namespace tessaly::core
