#pragma once

#include "core/rooms/tasks/tasks_across_rooms.h"

#include <QHash>
#include <QString>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
class Room;
}

namespace tessaly::core {

// The task and task-update messages among a room's newest stored messages,
// oldest first, so that rooms not opened since the start still give their
// tasks. Read again only once the room's newest stored message changed.
class StoredTaskMessages {
public:
    static constexpr int kScannedMessages = 500;

    const std::vector<StoredRoomMessage>& of(platform::matrix::MatrixClient& client,
                                             const platform::matrix::Room& room);
    void clear() { rooms_.clear(); }

private:
    struct Read {
        std::string newestEventId;
        std::vector<StoredRoomMessage> messages;
    };
    QHash<QString, Read> rooms_;
};

} // namespace tessaly::core
