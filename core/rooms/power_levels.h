#pragma once

#include <QString>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::core {

// The user's level in the room's m.room.power_levels; 0 without them.
int powerLevelOf(const platform::matrix::Room& room, const QString& userId);
// The level m.room.power_levels asks for a membership action ("kick",
// "ban", "invite"): its own entry, else 50 (0 for invite).
int membershipActionLevel(const platform::matrix::Room& room, const char* action);
// Whether the user's level reaches what the room asks for the state event
// type: its own entry, else state_default (50; 0 without power levels).
bool maySendState(const platform::matrix::Room& room, const QString& userId, const char* type);

} // namespace tessaly::core
