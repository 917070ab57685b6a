#pragma once

namespace tessaly::app {

// The navigation extra of a room route: `pending` opens a room that has not
// synced yet through the shell that waits for it.
enum class RoomOpenMode { pending };

} // namespace tessaly::app
