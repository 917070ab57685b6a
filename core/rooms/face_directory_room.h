#pragma once

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::core {

// The encrypted face directory room, told by its creation type only: its
// alias can be set by any member with the right.
bool isFaceDirectoryRoom(const platform::matrix::Room& room);

} // namespace tessaly::core
