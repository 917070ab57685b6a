#pragma once

#include <optional>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::core {

// What the user's own room account data says about a room.
bool isMarkedUnread(const platform::matrix::Room& room);
bool hasFavouriteTag(const platform::matrix::Room& room);
// The m.favourite tag's order; none without one or when it is no number.
std::optional<double> favouriteTagOrder(const platform::matrix::Room& room);

} // namespace tessaly::core
